#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/reflect.h"
#include "platform/net/http_client.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"
#include "profile/platform_settings.h"

namespace game {

/// What Load() needs of an asynchronous screen load.
class ScreenLoadOperation {
 public:
  virtual ~ScreenLoadOperation() = default;
  /// 0 to 0.9 while loading; 0.9 once loaded while activation is held back.
  virtual float Progress() const = 0;
  virtual void SetAllowActivation(bool allow) = 0;
};

/// The boot screen: logs in to the publisher platform with a signed request, shows the
/// real-name form when the platform asks for it, and once the player may play loads the home
/// screen behind a bar that moves one percent per frame.
///
/// The form pops in as the panels do, with the caret in the name field. While the platform
/// checks what was sent, the fields are locked and the identity card number is masked; a
/// refusal unlocks them and shows why in `alert`, a pass shows "认证成功" there, the form
/// closes and the bar takes over. `txt` always says what is going on: logging in, waiting for
/// the form, verifying, loading.
///
/// A login that cannot reach the platform, or gets an answer it cannot read, shows a message
/// in `txt` and the `retry` button, which logs in afresh; a verification that fails that way
/// says so in `alert` and leaves `verify` usable.
class LoadScene : public platform::Component {
 public:
  platform::Ref<platform::Image> progressBar;
  platform::Ref<platform::Label> txt;
  platform::ElementRef verifyPanel;
  platform::Ref<platform::Button> privacy;
  platform::Ref<platform::Button> protocol;
  platform::Ref<platform::TextInput> name;
  platform::Ref<platform::TextInput> id;
  platform::Ref<platform::Button> verify;
  platform::Ref<platform::Label> alert;
  /// Hidden until a login fails; a click logs in again.
  platform::Ref<platform::Button> retry;
  /// The colour of `alert` for a pass (a refusal keeps the designed colour).
  platform::Color verifiedColor{0.16f, 0.55f, 0.22f, 1};
  /// How long the pass shows before the form closes.
  float verifiedSeconds = 0.8f;

  static constexpr const char* LOGIN_PATH = "/v1/user/login";
  static constexpr const char* VERIFY_PATH = "/v1/user/setidcard";
  // Keys of the texts the screen shows.
  static constexpr const char* TEXT_LOADING = "boot.loading";
  /// When a request fails or its answer cannot be read.
  static constexpr const char* TEXT_NETWORK = "boot.network_failed";
  static constexpr const char* TEXT_VERIFY = "boot.status.verify";
  static constexpr const char* TEXT_VERIFYING = "boot.status.verifying";
  static constexpr const char* TEXT_VERIFIED = "boot.verified";

  void Start() override;

  /// The login sequence; runs when the screen starts and again on each retry.
  platform::Task Login();
  /// The verification request sequence for the complete request address `url`.
  platform::Task Verify(std::string url);
  /// Opens `url` in the device's browser (http and https links only).
  void OpenURL(const std::string& url);
  /// MD5 (RFC 1321) of the UTF-8 bytes of `text` as 32 lowercase hex digits.
  static std::string GetMD5(std::string_view text);
  /// The loading sequence: the home screen loads while the bar fills; it replaces this screen
  /// once the bar is full.
  platform::Task Load();

  /// The submit step: a click on `verify`.
  void Submit();
  /// A click on `retry`.
  void Retry();

  static void SetPlatform(PlatformSettings settings);
  static const PlatformSettings& Platform();
  using ScreenLoader = std::function<std::unique_ptr<ScreenLoadOperation>(int screen)>;
  /// Replaces the engine's asynchronous screen load (tests); nullptr restores it.
  static void SetScreenLoader(ScreenLoader loader);

  // The values of the current login, for tests.
  int64_t LoginTime() const { return time; }
  const std::string& LoginSign() const { return sign; }
  const std::string& Uid() const { return uid; }
  int DisplayedProgress() const { return disableProgress; }

  static void Reflect(platform::TypeBuilder<LoadScene>& t);

 private:
  /// Ends a login that did not get a usable answer: the message and the retry button.
  void LoginFailed();
  /// Ends a verification that did not get a usable answer.
  void VerifyFailed();
  void StartLoad();
  /// Shows the form with the pop-in of the panels and the caret in its first field.
  void ShowForm();
  /// Closes the form, a moment after the pass has shown.
  platform::Task CloseForm();
  /// Locks the fields (the number masked) while the platform checks them, or unlocks them.
  void SetFormUsable(bool usable);
  /// A refusal or failure of the form: `message` in `alert`, the form usable again.
  void FormRefused(const std::string& message);
  void SetStatus(const std::string& text);
  /// Logs "Received: " and the body, redacted, cut after its first 2 KiB.
  void LogReceived(const std::string& body) const;
  /// `text` with the secret, the session token, the credential and what the player typed
  /// into the form cut out.
  std::string Redact(std::string text) const;
  /// Redacts the secret and the stored credential, and nothing else yet.
  void ResetRedacted();
  /// Cuts `hidden` out of what Redact passes on.
  void AddRedacted(const std::string& hidden);
  void SetUsable(platform::Button* button, bool usable);

  std::string apiUrl;
  std::string packageId;
  int64_t time = 0;
  std::string sign;
  std::string uid;
  std::string privacyUrl;
  std::string protocolUrl;
  std::string token_;  ///< the login's session token, for the redaction of the log
  int disableProgress = 0;
  int toProgress = 0;

  std::string designedText_;
  platform::Color alertColor_;
  std::vector<std::string> redacted_;
  bool loading_ = false;
};

}  // namespace game
