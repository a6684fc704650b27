/*
 * Keeps the items and paging of one open profile in step with the tab the user is on. The profile
 * query's first answer fills the starting tab through takeResponse; after that selectTab and
 * loadTab fetch pages themselves, and both routes add items through _take. Only the shown tab's
 * items are held, since the three lists are cleared together, while page numbers and totals are
 * kept per tab name. Each load takes a new _serial and compares it after the wait, which is how an
 * outdated answer is recognised.
 */
#include "core/repositories/profile/profile_tabs.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/models/json_reader.h"

#include <QPointer>

using Json = nlohmann::ordered_json;

ProfileTabs::ProfileTabs(QString userId, QObject *parent)
    : QObject(parent), _userId(std::move(userId)), _notice(QStringLiteral("پروفایل این کاربر عمومی نیست!")) {}

int ProfileTabs::count() const {
    switch (_selected) {
    case 1: return int(_lists.size());
    case 2: return int(_comments.size());
    default: return int(_marks.size());
    }
}

void ProfileTabs::takeResponse(const UserProfileDataModel &profile) {
    _private = profile.isPrivate;
    if (profile.message)
        _notice = *profile.message;
    // Later answers stop here, so a refreshed profile query cannot throw the user back to the
    // starting tab or discard pages loaded since.
    if (_tookFirst)
        return;
    _tookFirst = true;
    const QString tab = normalisedTabName(profile.currentTab);
    _selected = tabIndexOf(tab);
    // For an unknown tab this differs from tab: "xyz" selects index 0, whose name is "mark". The
    // test below then fails and the lists stay empty, so foreign entries are not read as marked
    // titles.
    const QString name = tabNameOf(_selected);
    _pages[name] = 1;
    if (profile.tabContent && profile.tabContent->totalpage)
        _totals[name] = int(*profile.tabContent->totalpage);
    _marks.clear();
    _lists.clear();
    _comments.clear();
    // Only a tab we know how to read takes the list.
    if (tab == name)
        _take(name, profile.tabContent ? profile.tabContent->list : Json::array(), false);
    emit tabChanged(_selected);
    emit itemsReset();
}

void ProfileTabs::selectTab(int index) {
    if (index < 0 || index > 2)
        return;
    _selected = index;
    const QString name = tabNameOf(index);
    _pages[name] = 1;
    _marks.clear();
    _lists.clear();
    _comments.clear();
    // A load still running belongs to the tab left behind: its answer is
    // dropped, and the chosen tab loads now.
    ++_serial;
    _failed = false;
    // Has to come before loadTab, which returns at once while _running is set; otherwise the new
    // tab would stay empty.
    _setRunning(false);
    emit tabChanged(index);
    emit itemsReset();
    loadTab(name, false);
}

void ProfileTabs::_setRunning(bool running) {
    if (_running == running)
        return;
    _running = running;
    emit loadingChanged(running);
}

QCoro::Task<void> ProfileTabs::loadTab(QString tab, bool more) {
    if (_running || tab != tabName())
        co_return;
    _setRunning(true);
    int page = _pages.value(tab, 1);
    if (more) {
        // With 3 pages in total, page 2 goes on to ask for 3, and page 3 ends here without a
        // request.
        if (page >= _totals.value(tab, 1)) {
            _setRunning(false);
            co_return;
        }
        // Only the local number moves. _pages is written once the answer is in, so a failed load
        // leaves it as it was and the same page is asked for next time.
        ++page;
    }
    const quint64 serial = ++_serial;
    _failed = false;
    QPointer<ProfileTabs> self = this;

    Json body = Json::object();
    body["id"] = _userId.toStdString();
    body["tab"] = tab.toStdString();
    body["per_page"] = std::to_string(perPage);
    body["page"] = std::to_string(page);
    Json data;
    bool answered = false;
    try {
        ApiBaseCore api = co_await ApiBaseCore::create();
        data = co_await api.postHTTP(QString::fromLatin1(EndPoints::profile), std::move(body));
        answered = true;
    } catch (const std::exception &) {
        // The API client has reported the failure.
    }
    if (!self) // the screen is gone
        co_return;
    if (serial != _serial) { // the user chose another tab meanwhile
        emit staleAnswerDropped(tab);
        // Leaves _running and _failed alone, because by now they describe the newer load.
        co_return;
    }
    bool took = false;
    if (answered && data.is_object()) {
        const auto content = data.find("tab_content");
        const Json tabContent = content != data.end() && content->is_object() ? *content : Json::object();
        const auto list = tabContent.find("list");
        const Json items = list != tabContent.end() && list->is_array() ? *list : Json::array();
        const auto total = tabContent.find("totalpage");
        _totals[tab] = total != tabContent.end() && total->is_number_integer() ? total->get<int>() : 1;
        _pages[tab] = page;
        // Taken before _take adds anything: with 20 items shown, the new ones start at index 20,
        // and that is what itemsAppended reports.
        const int before = count();
        _take(tab, items, more);
        took = true;
        // Cleared before the signals below, so a slot that asks for the next page straight away is
        // not turned down as already loading.
        _setRunning(false);
        if (more)
            emit itemsAppended(before);
        else
            emit itemsReset();
    }
    if (!took) {
        // The items already shown stay in place, which lets retry tell a failed further page from
        // a failed first one by count().
        _failed = true;
        _setRunning(false);
        emit loadFailed();
    }
}

void ProfileTabs::_take(const QString &tab, const Json &list, bool append) {
    if (!append) {
        _marks.clear();
        _lists.clear();
        _comments.clear();
    }
    if (!list.is_array())
        return;
    // An entry that cannot be read is left out; the rest of the page stays.
    for (const Json &entry : list) {
        try {
            if (tab == QLatin1String("mark")) {
                if (entry.is_object())
                    _marks.append(parseMarkedTitle(entry));
            } else if (tab == QLatin1String("list")) {
                _lists.append(PublicListEntry::fromJson(entry));
            } else if (tab == QLatin1String("comment")) {
                if (entry.is_object())
                    _comments.append(UserCommentEntry::fromJson(entry));
            }
        } catch (const JsonParseError &) {
        }
    }
}

#include "moc_profile_tabs.cpp"
