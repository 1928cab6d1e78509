/*
 * Makes its game object survive scene changes as it awakes.
 */
#include "platform/FaceBookBridge.h"

#include "engine/core/Scene.h"

void FaceBookBridge::Awake() { engine::SceneManager::DontDestroyOnLoad(gameObject()); }
