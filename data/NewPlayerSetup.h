#pragma once
// A new player's set-up: every character's starting piece with its slot key, the tier-1 weapons
// open from the start deployed (as many as the deploy cells hold), and the "NewPlayer" mark that
// says it was done. All of it is one store transaction, so a start cut short at any write leaves
// either the whole set-up or none of it, and a start that finds the mark missing does it again.
class NewPlayerSetup {
 public:
  // False (logged) when it could not be stored: nothing of it is kept, and the next start tries
  // again.
  static bool Run();
};
