#include "story/DiaryPage.h"

#include "platform/Statics.h"

std::vector<int> DiaryPage::checkedActivities;

[[maybe_unused]] static const int kDiaryPageStatics =
    engine::Statics::Register([] { DiaryPage::checkedActivities.clear(); }, "DiaryPage");
