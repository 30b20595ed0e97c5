/*
 * Registers GameOverUI as a component; the page's behaviour comes from UIPage.
 */
#include "ui/Pages.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "ui/UIController.h"

NIBU_COMPONENT(GameOverUI);
