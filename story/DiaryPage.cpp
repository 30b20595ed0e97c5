#include "story/DiaryPage.h"

#include "platform/Log.h"
#include "platform/Statics.h"

#include <string>

std::vector<int> DiaryPage::checkedActivities;

[[maybe_unused]] static const int kDiaryPageStatics =
    engine::Statics::Register([] { DiaryPage::checkedActivities.clear(); }, "DiaryPage");

void DiaryPage::SaveDiary(int diaryNumber) {
    engine::Log::Info("DiaryPage: SaveDiary " + std::to_string(diaryNumber));
}

void DiaryPage::ShowNewDiaryEntry() {
    engine::Log::Info("DiaryPage: ShowNewDiaryEntry");
}
