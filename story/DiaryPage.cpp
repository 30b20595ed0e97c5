#include "story/DiaryPage.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

NIBU_COMPONENT(DiaryPage);

std::vector<int> DiaryPage::checkedActivities;

[[maybe_unused]] static const int kDiaryPageStatics =
    engine::Statics::Register([] { DiaryPage::checkedActivities.clear(); }, "DiaryPage");
