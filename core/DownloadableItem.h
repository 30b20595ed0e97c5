#pragma once
// An item whose icon is a picture on the web, kept in the data folder once fetched
// ("downloadableItems/KEY.png"). Nothing in this edition pulls one.

#include "core/Item.h"

#include <string>

class DownloadableItem : public Item {
  public:
    static constexpr engine::RecordInfo kRecord{"DownloadableItem"};

    std::string download; ///< address of the icon picture
    bool released = false;

    /// The persistent data folder + "/downloadableItems/" + slug key of name.EN + ".png".
    std::string DownloadableFilePath() const;
    /// Makes the icon available: nothing when it already is; else loads the stored picture, or
    /// fetches it from `download` and stores it at DownloadableFilePath().
    void PullItemSprite();

    template <class V> void Reflect(V& v) {
        Item::Reflect(v);
        v.Field("download", download);
        v.Field("released", released);
    }
};
