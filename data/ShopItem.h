#pragma once
// One good of the between-wave shops: a card, the wave it was rolled for, and whether it is bought.
class CardBase;

struct ShopItem {
  CardBase* Card = nullptr;
  int WaveValue = 0;
  bool IsBought = false;

  ShopItem() = default;
  ShopItem(CardBase* card, int waveValue, bool isBought) : Card(card), WaveValue(waveValue), IsBought(isBought) {}
};
