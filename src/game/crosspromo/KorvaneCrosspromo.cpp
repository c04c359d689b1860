/*
 * Runs one promotion banner from request to closing, as a chain of steps driven by update. start
 * sends the impression request; answered checks the reply, lays out the hidden panel and asks for
 * the picture; pictureArrived decodes it, sets isReadyToShow and may open the panel. Each step
 * drops its request before acting on the result, so it happens once. onGUI later trims the texts,
 * as measuring needs the GUI. Both buttons end the run by clearing isReadyToShow and storing the
 * time, which the time limits read on a later run. The preference store may be absent, and then
 * nothing is remembered.
 */
#include "game/crosspromo/KorvaneCrosspromo.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiFocus.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/net/HttpTransfer.hpp"
#include "engine/platform/PngFile.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Texture.hpp"
#include "game/services/LocaleManager.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

const char* const installKey = "first_install_time";
const char* const lastShownKey = "CrossPromoShown-lasttime";
const char* const shownKey = "CrossPromoShown";
const char* const seenKey = "CrossPromoBannersSeen";

// A value of the answer in its text form: strings as they are, numbers as written without a
// fraction when they have none, true and false by name; null or missing is "".
std::string textOf(const fw::Json* value) {
    if (!value || value->isNull()) return "";
    if (value->isString()) return value->asString();
    if (value->isBool()) return value->asBool() ? "true" : "false";
    if (value->isNumber()) {
        const double n = value->asNumber();
        // Below 1e15 a double holds whole numbers exactly and the cast cannot overflow. 7.0
        // becomes "7", so a field sent as 1 or as "1" compares the same in readAnswer.
        if (std::trunc(n) == n && std::fabs(n) < 1e15) return std::to_string(static_cast<long long>(n));
        return fw::Json::number(n).dump();
    }
    value->fail("expected a text or a number");
}

template <class T>
T* widget(const fw::Ref<fw::GameObject>& object) {
    return object ? object->getComponent<T>() : nullptr;
}

void setShown(const fw::Ref<fw::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

fw::Rect rectOf(const fw::Ref<fw::GameObject>& object) {
    const auto* w = widget<fw::UiWidget>(object);
    return w ? w->rect : fw::Rect{};
}

void setTop(const fw::Ref<fw::GameObject>& object, float y) {
    if (auto* w = widget<fw::UiWidget>(object)) w->rect.y = y;
}

// Where the next code point starts after a lead byte (text that is no UTF-8 moves on by one).
std::size_t codePointLength(unsigned char lead) {
    // Continuation bytes (0x80 to 0xBF) fall in the first case with ASCII, so a stray one counts
    // as a character of its own and the walk still moves on.
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

// An empty address stays empty, since that is what tells preloadPromo to ask nothing.
void KorvaneCrosspromo::applySettings(const fw::Settings& settings) {
    banner_server = settings.text("banner_server", "");
    // The address is a folder: "banner_server.php" and "images/..." go under it.
    if (!banner_server.empty() && banner_server.back() != '/') banner_server += '/';
#ifdef FERROWICK_VERSION
    gversion = FERROWICK_VERSION;
#endif
}

DateTime KorvaneCrosspromo::localNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string KorvaneCrosspromo::formatTime(const DateTime& t) {
    char text[32];
    // Must stay in step with parseTime, which reads these texts back from the preferences.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::optional<DateTime> KorvaneCrosspromo::parseTime(std::string_view text) {
    DateTime t;
    char tail = 0;
    const std::string s(text);
    // The extra %c catches anything after the seconds: "2024/05/01 10:00:00x" converts seven items
    // instead of six and is refused.
    if (std::sscanf(s.c_str(), "%d/%d/%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second, &tail) != 6)
        return std::nullopt;
    // sscanf takes any integers, so month 13 or hour 24 has to be turned away here.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return t;
}

// Counts code points but cuts at byte offsets, so a valid UTF-8 character is never split. "abcdef"
// cut to 3 gives "abc...", while "abc" reaches the end exactly and comes back unchanged; the dots
// come on top of the limit.
std::string KorvaneCrosspromo::cutText(std::string_view text, std::size_t characters) {
    std::size_t at = 0, count = 0;
    while (at < text.size() && count < characters) {
        at += codePointLength(static_cast<unsigned char>(text[at]));
        ++count;
    }
    if (at >= text.size()) return std::string(text);
    return std::string(text.substr(0, at)) + "...";
}

bool KorvaneCrosspromo::isPlainToken(std::string_view id) {
    // Besides the character check, an identifier must have 1 to 64 characters, so an answer
    // without "id_banner" is refused as well.
    if (id.empty() || id.size() > 64) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// Missing fields read as "" and do not reject the answer; only "codigo" decides whether there is a
// banner. Only JsonError from the parsing is caught here, so a field of the wrong kind throws on
// to the caller, and answered logs it.
std::optional<KorvaneCrosspromo::Banner> KorvaneCrosspromo::readAnswer(std::string_view body) {
    fw::Json answer;
    try {
        answer = fw::Json::parse(body, "banner answer");
    } catch (const fw::JsonError&) {
        return std::nullopt;
    }
    if (!answer.isObject() || textOf(answer.find("codigo")) != "1") return std::nullopt;
    Banner b;
    b.id_banner = textOf(answer.find("id_banner"));
    b.titulo = cutText(textOf(answer.find("titulo")), longestTitle);
    b.descripcion = cutText(textOf(answer.find("descripcion")), longestDescription);
    b.has_image = textOf(answer.find("has_image")) == "1";
    // Only the presence of an address is kept. The browser is sent to clickAddress, not to this
    // value.
    b.has_url = !textOf(answer.find("url")).empty();
    return b;
}

std::string KorvaneCrosspromo::language() const {
    const fw::Window* window = engine().window();
    return window ? window->systemLanguage() : "Unknown";
}

std::string KorvaneCrosspromo::impressionAddress() const {
    const fw::PreferenceStore* store = engine().preferences();
    // The identifiers already followed, as one comma-joined list, go out with the request.
    const std::string seen = store ? store->getString(seenKey, "") : "";
    return banner_server + "banner_server.php?id_producto=" + std::to_string(gameID) +
           "&accion=impresion&platform=" + fw::percentEncode(PLATFORM) +
           "&version=3&lang=" + fw::percentEncode(language()) + "&seen=" + fw::percentEncode(seen) +
           "&gversion=" + fw::percentEncode(gversion) + "&test=0";
}

std::string KorvaneCrosspromo::clickAddress() const {
    return banner_server + "banner_server.php?id_banner=" + fw::percentEncode(id_banner) +
           "&id_producto=" + std::to_string(gameID) +
           "&accion=click&platform=" + fw::percentEncode(PLATFORM) +
           "&version=3&lang=" + fw::percentEncode(language()) + "&gversion=" + fw::percentEncode(gversion) +
           "&test=0";
}

// id_banner goes in unencoded, which relies on answered having passed it through isPlainToken
// first.
std::string KorvaneCrosspromo::pictureAddress() const {
    return banner_server + "images/banners/banner" + id_banner + ".png";
}

void KorvaneCrosspromo::awake() {
    // A second panel, for instance from loading its scene again, removes itself and leaves the
    // first with its state. It returns before touching the preferences or the buttons.
    if (Instance && Instance != this) {
        gameObject().destroy();
        return;
    }
    Instance = this;
    // The whole tree is kept across scene loads, so a request or a waiting banner outlives a
    // change of scene.
    engine().dontDestroyOnLoad(gameObject().root());
    fw::PreferenceStore* store = engine().preferences();
    const std::string stored = store ? store->getString(installKey, "") : "";
    const std::optional<DateTime> parsed = parseTime(stored);
    if (parsed) {
        install_start_time = *parsed;
    } else {
        // First start (or a value that is no date, which would otherwise block every banner).
        if (!stored.empty())
            engine().log().warning("crosspromo: '" + stored + "' under " + installKey + " is no date");
        // Counting starts now, so the first-session limit applies in full from this moment.
        install_start_time = clock();
        if (store) store->setString(installKey, formatTime(install_start_time));
    }
    // Taken before setUpPanel can move anything: its offsets are worked out from these designed
    // places, never from the current ones.
    designed_ = {rectOf(panelTransform).height, rectOf(promoImage), rectOf(descriptionText), rectOf(okButton),
                 rectOf(cancelButton),          rectOf(playButton)};
    hidePanel();
    if (auto* caption = widget<fw::UiText>(newInfo))
        caption->text = LocaleManager::getLiteral("CROSSPROMO_NEW");
    if (auto* play = widget<fw::UiButton>(playButton))
        play->text = LocaleManager::getLiteral("CROSSPROMO_PLAY");
    if (auto* ok = widget<fw::UiButton>(okButton)) {
        ok->text = LocaleManager::getLiteral("CROSSPROMO_OK");
        ok->addClickHandler([this] { buttonOKClicked(); });
    }
    if (auto* cancel = widget<fw::UiButton>(cancelButton)) {
        cancel->text = LocaleManager::getLiteral("CROSSPROMO_CLOSE");
        cancel->addClickHandler([this] { buttonCancelClicked(); });
    }
}

void KorvaneCrosspromo::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the panel that stays.
    if (Instance == this) Instance = nullptr;
}

void KorvaneCrosspromo::start() {
    // The check keeps a duplicate already marked for destruction from sending a request of its
    // own.
    if (Instance == this) preloadPromo();
}

void KorvaneCrosspromo::preloadPromo() {
    if (banner_server.empty()) {
        stage_ = "none";
        return;
    }
    stage_ = "asking";
    // Remembered when asking, because the player may be on another screen by the time the answer
    // or the picture arrives.
    askedIn_ = engine().sceneName();
    impression_ = std::make_unique<HTTPRequest::TextRequest>(impressionAddress());
}

void KorvaneCrosspromo::update() {
    if (impression_ && impression_->poll()) {
        if (impression_->response().tooLong)
            engine().log().warning("crosspromo: the banner answer is longer than " +
                                   std::to_string(HTTPRequest::largestAnswer) + " bytes; no banner");
        // A copy, as the result lives in the request that the next line destroys.
        const std::optional<std::string> body = impression_->result();
        impression_.reset();
        // May create picture_, which is then polled for the first time in this same update.
        answered(body);
    }
    if (picture_ && picture_->poll()) pictureArrived();
    // The banner belongs to the screen it was asked from: away from it, it waits.
    const bool onItsScreen = engine().sceneName() == askedIn_;
    // Leaving the screen hides the panel and sets waitingAway_; returning clears it and shows the
    // panel again. Both need isReadyToShow, which the buttons clear, so a closed panel does not
    // come back.
    if (isReadyToShow && shownNow_ && !onItsScreen) {
        setPanelShown(false);
        waitingAway_ = true;
    } else if (isReadyToShow && waitingAway_ && onItsScreen) {
        waitingAway_ = false;
        setPanelShown(true);
    }
}

void KorvaneCrosspromo::onGUI() {
    fw::Gui* gui = engine().gui();
    // Without a GUI the flag stays set and the fitting is tried again at a later call.
    if (!fitPending_ || !gui) return;
    // Cleared before the work, so the texts are measured once for each setUpPanel and not on every
    // GUI pass.
    fitPending_ = false;
    // Cut a word at a time until the text stands inside its box; no text engine, nothing measured.
    const auto fit = [&](const fw::Ref<fw::GameObject>& object) {
        auto* text = widget<fw::UiText>(object);
        if (!text || text->text.empty() || !gui->textEngine()) return;
        const fw::GuiStyle style = text->style();
        const auto fits = [&](const std::string& t) {
            // The height is measured with the text laid out in the box's own rectangle; half a
            // pixel over still counts as fitting.
            return gui->textRect(text->rect, t, style).height <= text->rect.height + 0.5f;
        };
        if (fits(text->text)) return;
        std::string kept = text->text;
        while (!kept.empty()) {
            const std::size_t space = kept.find_last_of(' ');
            // Drops the last space and what follows: "one two three" is tried as "one two..." and
            // then "one...". A text with no space left loses 8 bytes at a time, or all of it when
            // shorter, so the loop always ends.
            kept.erase(space == std::string::npos ? kept.size() - std::min<std::size_t>(kept.size(), 8)
                                                  : space);
            while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80) kept.pop_back();
            // The loop above strips continuation bytes and this strips the lead byte before them,
            // so a cut by bytes leaves no broken character at the end.
            if (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0x80)) kept.pop_back();
            if (fits(kept + "...")) break;
        }
        // When not even the shortest cut fits, the text is left empty rather than as bare dots.
        text->text = kept.empty() ? "" : kept + "...";
    };
    fit(titleText);
    fit(descriptionText);
}

void KorvaneCrosspromo::answered(const std::optional<std::string>& body) {
    // Set first, so that a missing, refused or faulty answer leaves the stage at "none" without
    // each exit setting it.
    stage_ = "none";
    try {
        if (!body) return;
        const std::optional<Banner> banner = readAnswer(*body);
        if (!banner) return;
        // Checked before the identifier is stored, because pictureAddress and the preference keys
        // are built from the stored one.
        if (!isPlainToken(banner->id_banner))
            throw std::runtime_error("banner identifier '" + banner->id_banner + "' is not a plain token");
        id_banner = banner->id_banner;
        titulo = banner->titulo;
        descripcion = banner->descripcion;
        has_image = banner->has_image;
        has_url = banner->has_url;
        // The panel is still hidden here, so it can be laid out before it is known whether the
        // banner will be shown.
        setUpPanel(*banner);
        const fw::PreferenceStore* store = engine().preferences();
        const int followed = store ? store->getInt(shownKey + id_banner, 0) : 0;
        // A banner already followed is not offered again, and the time limits are checked before
        // the picture is fetched, so a refused banner costs no download.
        if (followed == 0 && CanSeePromoTimeRestriction()) {
            stage_ = "loading picture";
            picture_ = std::make_unique<HTTPRequest::BytesRequest>(pictureAddress());
            return;
        }
        id_banner.clear();
    } catch (const std::exception& e) {
        engine().log().warning(std::string("crosspromo: ") + e.what());
        id_banner.clear();
    }
}

// Works from designed_ alone, so the outcome does not depend on an earlier layout. y grows
// downwards: a smaller value moves a part up.
void KorvaneCrosspromo::setUpPanel(const Banner& banner) {
    setShown(promoImage, banner.has_image);
    setShown(cancelButton, banner.has_url);
    fw::UiWidget* panel = widget<fw::UiWidget>(panelTransform);
    if (auto* text = widget<fw::UiText>(descriptionText)) text->text = banner.descripcion;
    setShown(descriptionText, !banner.descripcion.empty());
    float height = banner.descripcion.empty() ? height_without_desc : height_with_desc;
    setShown(playButton, false);
    // Without a picture its designed height is taken out of the panel, and the description rises
    // by the same amount.
    const float dropped = banner.has_image ? 0 : designed_.image.height;
    height -= dropped;
    if (panel) panel->rect.height = height;
    // What stood under the picture moves up into its place, and the buttons keep their distance
    // from the panel's foot, whatever the banner lacks.
    setTop(descriptionText, designed_.description.y - dropped);
    // With a designed height of 500 and a button at 440, a panel of 300 gives a lift of 200 and
    // puts the button at 240, still 60 above the foot.
    const float lift = designed_.panelHeight - height;
    setTop(okButton, designed_.ok.y - lift);
    setTop(cancelButton, designed_.cancel.y - lift);
    setTop(playButton, designed_.play.y - lift);
    if (auto* title = widget<fw::UiText>(titleText)) title->text = banner.titulo;
    setShown(newInfo, !banner.titulo.empty());
    // The boxes and texts are new, so onGUI has to measure them again.
    fitPending_ = true;
}

// Whole minutes between then and now, whichever is earlier, so a clock set back counts as distance
// too. From 23:59:30 to 00:01:00 the next day is 86400 + 60 - 86370 = 90 seconds, which gives 1.
long KorvaneCrosspromo::minutesSince(const DateTime& then) const {
    const DateTime now = clock();
    const long long seconds =
        (now.daysSinceEpoch() - then.daysSinceEpoch()) * 86400LL + (now.secondOfDay() - then.secondOfDay());
    return static_cast<long>((seconds < 0 ? -seconds : seconds) / 60);
}

// Both limits must allow the banner: the time since the last one was closed, then the time since
// installation. No stored time, or one that cannot be read, does not block and leaves the decision
// to the second limit.
bool KorvaneCrosspromo::CanSeePromoTimeRestriction() const {
    const fw::PreferenceStore* store = engine().preferences();
    const std::string last = store ? store->getString(lastShownKey, "") : "";
    if (!last.empty()) {
        const std::optional<DateTime> shown = parseTime(last);
        if (!shown) {
            engine().log().warning("crosspromo: '" + last + "' under " + lastShownKey + " is no date");
        } else if (minutesSince(*shown) <= hour_cap * 60L) {
            return false;
        }
    }
    return FirstSessionCap();
}

bool KorvaneCrosspromo::FirstSessionCap() const {
    // Here equality is enough: with a cap of 2, an installation at 10:00:00 gives 119 minutes at
    // 11:59:59 and is refused, and 120 at 12:00:00 and is allowed.
    return minutesSince(install_start_time) >= first_session_hours_cap * 60L;
}

void KorvaneCrosspromo::pictureArrived() {
    // Both values are copied out before the reset destroys the request holding them.
    const std::optional<std::vector<std::uint8_t>> bytes = picture_->result();
    const bool tooLong = picture_->tooLong();
    picture_.reset();
    stage_ = "none";
    if (tooLong)
        engine().log().warning("crosspromo: the banner picture is longer than " +
                               std::to_string(HTTPRequest::largestPicture) + " bytes; no banner");
    if (!bytes) return;  // hidden for the rest of the run
    try {
        const std::string_view data(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        auto texture = std::make_shared<fw::Texture>(
            "banner" + id_banner,
            fw::PngFile::decode(data, "banner" + id_banner + ".png", largestPictureSide));
        if (auto* image = widget<fw::UiImage>(promoImage)) image->setTexture(texture);
    } catch (const std::exception& e) {
        engine().log().warning(std::string("crosspromo: ") + e.what());
        return;
    }
    // Set only once the picture is decoded, since showPanel and update both take it as leave to
    // open the panel.
    isReadyToShow = true;
    stage_ = "ready";
    if (show_auto) showPanel();
}

// Does nothing until the banner is ready. With show_auto off, some other code has to call this.
void KorvaneCrosspromo::showPanel() {
    if (!isReadyToShow) return;
    if (engine().sceneName() == askedIn_)
        setPanelShown(true);
    else
        waitingAway_ = true;  // shown when the player is back on that screen
}

void KorvaneCrosspromo::hidePanel() {
    setPanelShown(false);
}

void KorvaneCrosspromo::setPanelShown(bool shown) {
    setShown(promoPanel, shown);
    // Without a panel object nothing counts as shown, and the focus is not taken.
    shownNow_ = shown && promoPanel;
    // The keyboard goes to the panel while it is open, and back to where it was after.
    fw::UiFocus* focus = engine().findObjectOfType<fw::UiFocus>();
    if (!focus) return;
    if (shownNow_) {
        // Saved only when the panel does not hold the focus yet; showing it twice would otherwise
        // record its own button as the place to go back to.
        if (focus->scope() != promoPanel.get()) focusBefore_ = focus->selected();
        focus->confine(promoPanel.get());
        focus->select(okButton.get());
    } else if (focus->scope() && focus->scope() == promoPanel.get()) {
        focus->confine(nullptr);
        focus->select(focusBefore_.get());
    }
}

// The address and the preference key both need id_banner, so it is cleared only after them. The
// banner counts as followed even when it has no address or the browser did not open.
void KorvaneCrosspromo::buttonOKClicked() {
    if (has_url) {
        fw::Window* window = engine().window();
        if (!window || !window->openURL(clickAddress()))
            engine().log().warning("crosspromo: the browser did not open " + clickAddress());
    }
    if (fw::PreferenceStore* store = engine().preferences()) {
        store->setInt(shownKey + id_banner, 1);
        store->flush();
        std::string seen = store->getString(seenKey, "");
        // After "12" and then "15" the list reads "12,15". This write is flushed by
        // RegisterPromoSeen at the end.
        seen += (seen.empty() ? "" : ",") + id_banner;
        store->setString(seenKey, seen);
    }
    id_banner.clear();
    hidePanel();
    isReadyToShow = false;
    stage_ = "closed";
    RegisterPromoSeen();
}

// Closing does not mark the banner as followed, so the same one may be shown again once the time
// limit has passed.
void KorvaneCrosspromo::buttonCancelClicked() {
    hidePanel();
    isReadyToShow = false;
    stage_ = "closed";
    RegisterPromoSeen();
}

// Runs for both buttons, so hour_cap counts from the closing of the panel and not from its
// opening. Flushed at once, so the limit does not hang on a later save.
void KorvaneCrosspromo::RegisterPromoSeen() {
    if (fw::PreferenceStore* store = engine().preferences()) {
        store->setString(lastShownKey, formatTime(clock()));
        store->flush();
    }
}
