/*
 * Polls the network each frame and uses the canvas's alpha as the memory of whether the notice is
 * already up.
 */
#include "platform/NetCheck.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

void NetCheck::Awake() { gameObject().SetActive(false); }

void NetCheck::Update() {
  // Set before the canvas check, so offline() is right even without a canvas.
  offline_ = reachable && !reachable();
  engine::CanvasGroup* canvas = m_Canvas.get();
  if (!canvas) return;
  if (!offline_) {
    canvas->SetAlpha(0.f);
    canvas->SetBlocksRaycasts(false);
    return;
  }
  // Already shown: without this return a new blink would start every frame.
  if (canvas->alpha() > 0.f) return;
  if (engine::Graphic* back = m_Back.get()) {
    engine::Tweens::To([back] { return back->color().a; },
                       [back](float a) {
                         engine::Color c = back->color();
                         c.a = a;
                         back->SetColor(c);
                       },
                       0.f, kBlinkSeconds, back)
        .SetLoops(kBlinkLoops, engine::LoopType::Yoyo);
  }
  canvas->SetAlpha(1.f);
  canvas->SetBlocksRaycasts(true);
}
