/*
 * Passes this object's diary number on to DiaryPage::SaveDiary.
 */
#include "ui/CameraDiaryTrigger.h"

#include "platform/ComponentRegistry.h"
#include "story/DiaryPage.h"

NIBU_COMPONENT(CameraDiaryTrigger);

void CameraDiaryTrigger::Trigger() {
    DiaryPage::SaveDiary(diaryToUnlock);
}
