/*
 * Plays interface sounds through one source, which Awake looks up or adds when none is assigned;
 * without a source PlayrAudio returns at once.
 */
#include "framework/UISFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void UISFX::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) audioSource = &gameObject().AddComponent<engine::AudioSource>();
}

void UISFX::PlayrAudio(ButtonSfxType kind, const Clip& clip) {
  if (!audioSource) return;
  audioSource->SetPitch(1.f + engine::Random::Global().Range(-0.1f, 0.1f));
  switch (kind) {
    case ButtonSfxType::Other:
      if (clip) audioSource->PlayOneShot(clip);
      break;
    case ButtonSfxType::Close:
      // Assigned even when empty, so the source does not keep the click's clip.
      audioSource->SetClip(close);
      if (close) audioSource->Play();
      break;
    case ButtonSfxType::Click:
      audioSource->SetClip(click);
      if (click) audioSource->Play();
      break;
  }
}
