#pragma once
// The publisher's promotion panel, shown at most once an hour (`hour_cap`) and never in the first
// two hours after installation (`first_session_hours_cap`). At its first frame it asks the banner
// server whether a banner is offered, fills the panel from the JSON answer, fetches the picture and
// then shows the panel; the player follows the banner (the browser opens the server's click
// address) or closes it.
//
// The request is moved on between frames, so the first frame never waits on the network; the time
// it may take (20 s) and what follows from each answer are those of a blocking request. Query
// values are percent-encoded, and a banner identifier that is anything but letters, digits, "_" and
// "-" is refused before it names a picture or goes into an address. Without a server address
// (the setting "banner_server") nothing is asked.
//
// Everything that comes from the server is held to what the panel needs: the answer and the
// picture are cut off past their size caps (see HTTPRequest), a picture larger than
// `largestPictureSide` a side is refused before it is decoded, and the title and description are
// cut to `longestTitle` and `longestDescription` characters and then to what their boxes hold.
// The panel is laid out for every shape of answer (with or without a description or a picture,
// its buttons stay at its foot), shows only on the screen it was asked from, and takes the
// keyboard while it is open.
//
// Preference keys (the engine's store directly): "first_install_time", "CrossPromoShown-lasttime"
// (both "yyyy/MM/dd HH:mm:ss", local time), "CrossPromoShown" + banner id (1 once followed) and
// "CrossPromoBannersSeen" (followed ids joined by ",").

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/gui/Rect.hpp"
#include "game/crosspromo/HTTPRequest.hpp"
#include "game/services/DateTime.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fw {
class GameObject;
class Settings;
}  // namespace fw

class KorvaneCrosspromo : public fw::Component {
public:
    // What the impression request's answer offers; texts as the server sent them.
    struct Banner {
        std::string id_banner, titulo, descripcion;
        bool has_image = false;
        bool has_url = false;
    };

    int gameID = 0;
    bool show_auto = true;
    int hour_cap = 1;                 // hours
    int first_session_hours_cap = 2;  // hours
    bool isReadyToShow = false;
    fw::Ref<fw::GameObject> promoImage;       // UiImage
    fw::Ref<fw::GameObject> descriptionText;  // UiText
    fw::Ref<fw::GameObject> titleText;        // UiText
    fw::Ref<fw::GameObject> promoPanel;
    fw::Ref<fw::GameObject> newInfo;
    fw::Ref<fw::GameObject> playButton;
    fw::Ref<fw::GameObject> okButton;        // UiButton, follows the banner
    fw::Ref<fw::GameObject> cancelButton;    // UiButton, closes the panel
    fw::Ref<fw::GameObject> panelTransform;  // the widget whose height is the panel's
    float height_with_desc = 0;              // pixels
    float height_without_desc = 0;           // pixels

    static inline KorvaneCrosspromo* Instance = nullptr;
    static inline const std::string PLATFORM = "android";
    // A banner shows 520 x 200 pixels on a 1280-pixel-wide screen: four times that is plenty.
    static constexpr int largestPictureSide = 2048;
    static constexpr std::size_t longestTitle = 80;         // characters
    static constexpr std::size_t longestDescription = 300;  // characters
    // Configuration of the build: the server's base address ("" = never ask) and the version text.
    static inline std::string banner_server;
    static inline std::string gversion;

    std::string id_banner;
    std::optional<std::string> titulo;
    std::optional<std::string> descripcion;
    bool has_image = false;
    bool has_url = false;
    DateTime install_start_time;

    // Local time now; tests put a fixed clock here.
    std::function<DateTime()> clock = &KorvaneCrosspromo::localNow;

    static void applySettings(const fw::Settings& settings);
    static DateTime localNow();
    static std::string formatTime(const DateTime& t);  // "yyyy/MM/dd HH:mm:ss"
    static std::optional<DateTime> parseTime(std::string_view text);
    // The banner offered by an impression answer; none when it is not JSON or "codigo" is not "1".
    // Throws std::runtime_error for a value that is an object or a list where text is read.
    static std::optional<Banner> readAnswer(std::string_view body);
    static bool isPlainToken(std::string_view id);

    std::string impressionAddress() const;
    std::string clickAddress() const;
    std::string pictureAddress() const;

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;
    void onDestroy() override;

    void preloadPromo();
    bool CanSeePromoTimeRestriction() const;
    bool FirstSessionCap() const;
    void showPanel();
    void buttonOKClicked();
    void buttonCancelClicked();
    void RegisterPromoSeen();

    // Where the banner stands (tests, the sim): "idle", "asking", "loading picture", "ready",
    // "closed", "none".
    const std::string& stage() const { return stage_; }
    // The scene the banner was asked from: the only one it shows on.
    const std::string& askedIn() const { return askedIn_; }
    // `text` cut to at most `characters` code points, with "..." when something was cut.
    static std::string cutText(std::string_view text, std::size_t characters);

private:
    std::string language() const;
    void answered(const std::optional<std::string>& body);
    void setUpPanel(const Banner& banner);
    void pictureArrived();
    void hidePanel();
    void setPanelShown(bool shown);
    long minutesSince(const DateTime& then) const;
    // The panel's parts as laid out in the editor, for every shape of banner.
    struct Designed {
        float panelHeight = 0;
        fw::Rect image, description, ok, cancel, play;
    };

    std::unique_ptr<HTTPRequest::TextRequest> impression_;
    std::unique_ptr<HTTPRequest::BytesRequest> picture_;
    std::string stage_ = "idle";
    std::string askedIn_;
    Designed designed_;
    bool shownNow_ = false;
    bool waitingAway_ = false;             // ready, and to be shown once the player is back on its screen
    bool fitPending_ = false;              // the texts are still to be fitted to their boxes
    fw::Ref<fw::GameObject> focusBefore_;  // the menu's focus while the panel had it
};
