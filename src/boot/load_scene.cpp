#include "boot/load_scene.h"

#include <optional>
#include <utility>

#include "content/screen_id.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/net/http_get.h"
#include "platform/net/url_escape.h"
#include "platform/store/key_value_store.h"
#include "platform/text/texts.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/util/json.h"
#include "platform/util/md5.h"
#include "profile/platform_account.h"
#include "profile/platform_answer.h"
#include "profile/util_helper.h"

namespace game {

using namespace platform;

namespace {

LoadScene::ScreenLoader& Loader() {
  static LoadScene::ScreenLoader loader;
  return loader;
}

// The engine's own asynchronous load.
class EngineScreenLoad final : public ScreenLoadOperation {
 public:
  explicit EngineScreenLoad(std::shared_ptr<AsyncScreenLoad> op) : op_(std::move(op)) {}
  float Progress() const override { return op_->Progress(); }
  void SetAllowActivation(bool allow) override { op_->SetAllowActivation(allow); }

 private:
  std::shared_ptr<AsyncScreenLoad> op_;
};

// Why an answer could not be used, for the log.
struct Problem {
  std::string what;
};

std::optional<std::string> Need(const Json& object, const char* key, const char* where,
                                Problem& problem) {
  auto text = AnswerText(object, key);
  if (!text) problem.what = std::string("the answer has no text \"") + key + "\" " + where;
  return text;
}

std::optional<int32_t> NeedInteger(const std::string& text, const char* key, Problem& problem) {
  auto value = AnswerDecimal(text);
  if (!value) problem.what = std::string("\"") + key + "\" is not a decimal integer";
  return value;
}

}  // namespace

void LoadScene::SetPlatform(PlatformSettings settings) {
  PlatformAccount::SetSettings(std::move(settings));
}
const PlatformSettings& LoadScene::Platform() { return PlatformAccount::Settings(); }
void LoadScene::SetScreenLoader(ScreenLoader loader) { Loader() = std::move(loader); }

std::string LoadScene::GetMD5(std::string_view text) { return Md5Hex(text); }

void LoadScene::Start() {
  if (txt) designedText_ = txt->text;
  if (alert) alertColor_ = alert->color;
  if (retry) retry->GetElement()->SetActive(false);
  StartTask(Login());
}

Task LoadScene::Login() {
  // 1. The values of this login, kept for the verification request.
  apiUrl = PlatformAccount::ApiUrl();
  packageId = PlatformAccount::PACKAGE_ID;
  time = UtilHelper::NowTimeStamp();
  sign = PlatformAccount::Sign(time);
  ResetRedacted();

  // 2. The request; "user_id" only once the platform gave us one.
  KeyValueStore& store = GetEngine().Store();
  PlatformAccount::Params query = PlatformAccount::SignedQuery(time);
  if (store.Has(PlatformAccount::UID_KEY))
    query.emplace_back("user_id", store.Get(PlatformAccount::UID_KEY).value_or(""));
  // The proof that the account the store names is this install's, when the platform gave one:
  // in a header, so the query stays the login's own.
  const HttpRequest request =
      PlatformAccount::ProvenRequest(store, PlatformAccount::Url(LOGIN_PATH, query));

  HttpClient* http = GetEngine().Http();
  if (!http) {
    log::Error("Login: the engine has no HTTP client");
    LoginFailed();
    co_return;
  }
  // 3., 4.
  const HttpResponse response = co_await HttpGet(*http, request);
  if (response.networkError) {
    log::Info("Error: " + Redact(response.error));
    LoginFailed();
    co_return;
  }
  // Read before it is logged: the session token and the credential of an accepted login are
  // cut out of the line.
  const PlatformAnswer answer = ReadPlatformAnswer(response.body);
  std::optional<std::string> token;
  std::optional<std::string> credential;
  if (answer.outcome == PlatformAnswer::Outcome::Accepted) {
    token = AnswerText(answer.data, "token");
    credential = AnswerText(answer.data, "credential");
  }
  token_ = token.value_or("");
  AddRedacted(token_);
  AddRedacted(credential.value_or(""));
  LogReceived(response.body);

  // 5., 6.
  Problem problem;
  auto fail = [&] {
    log::Error("Login: " + problem.what);
    LoginFailed();
  };
  if (answer.outcome == PlatformAnswer::Outcome::Failed) {
    problem.what = answer.message;
    co_return fail();
  }
  if (answer.outcome == PlatformAnswer::Outcome::Refused) {
    SetStatus(answer.message);
    co_return;
  }
  const Json* data = &answer.data;
  const auto needRealName = Need(*data, "need_real_name", "in \"data\"", problem);
  if (!needRealName) co_return fail();
  const auto userId = Need(*data, "user_id", "in \"data\"", problem);
  if (!userId) co_return fail();
  const auto privacyLink = Need(*data, "privacy_url", "in \"data\"", problem);
  if (!privacyLink) co_return fail();
  const auto protocolLink = Need(*data, "protocol_url", "in \"data\"", problem);
  if (!protocolLink) co_return fail();
  uid = *userId;
  privacyUrl = *privacyLink;
  protocolUrl = *protocolLink;
  // Stored before the branch: the id is kept even if the player never finishes the form. A
  // write the store refuses is logged there; this session goes on with the id it holds. A new
  // account's credential goes in first; the credential of an account the platform did not
  // keep goes with it.
  const std::optional<std::string> storedUid = store.Get(PlatformAccount::UID_KEY);
  if (credential && !credential->empty()) {
    (void)store.Set(PlatformAccount::CREDENTIAL_KEY, *credential);
  } else if (storedUid != uid) {
    store.Remove(PlatformAccount::CREDENTIAL_KEY);
  }
  (void)store.Set(PlatformAccount::UID_KEY, uid);
  // The token only in memory: the name and ranking requests carry it; without one (a
  // platform that gives none) they are not sent.
  PlatformAccount::SetToken(token_);
  const auto need = NeedInteger(*needRealName, "need_real_name", problem);
  if (!need) co_return fail();
  if (*need == 1) {
    ShowForm();
    // A login after a retry binds the buttons anew: one click still runs one handler.
    Ref<LoadScene> self(this);
    if (privacy) {
      privacy->RemoveAllListeners();
      privacy->AddListener([self] {
        if (self) self->OpenURL(self->privacyUrl);
      });
    }
    if (protocol) {
      protocol->RemoveAllListeners();
      protocol->AddListener([self] {
        if (self) self->OpenURL(self->protocolUrl);
      });
    }
    if (verify) {
      verify->RemoveAllListeners();
      verify->AddListener([self] {
        if (self) self->Submit();
      });
    }
  } else {
    StartLoad();
  }
}

void LoadScene::LoginFailed() {
  SetStatus(platform::Tr(TEXT_NETWORK));
  if (retry) retry->GetElement()->SetActive(true);
}

void LoadScene::Retry() {
  if (retry) retry->GetElement()->SetActive(false);
  SetStatus(designedText_);
  // A new login with a new time and sign: the old ones may have gone stale meanwhile.
  StartTask(Login());
}

void LoadScene::Submit() {
  SetUsable(verify.Get(), false);
  SetFormUsable(false);
  if (alert) alert->SetText("");
  SetStatus(platform::Tr(TEXT_VERIFYING));
  const std::string idText = id ? id->Text() : "";
  const std::string nameText = name ? name->Text() : "";
  // Sent as typed, empty or not: the platform judges them.
  PlatformAccount::Params query = PlatformAccount::SignedQuery(time);
  query.insert(query.end(), {{"user_id", uid}, {"id_card", idText}, {"true_name", nameText}});
  // What the player typed never reaches the log, in whatever form an answer repeats it.
  ResetRedacted();
  for (const std::string& hidden : {idText, nameText, token_}) AddRedacted(hidden);
  StartTask(Verify(PlatformAccount::Url(VERIFY_PATH, query)));
}

Task LoadScene::Verify(std::string url) {
  HttpClient* http = GetEngine().Http();
  if (!http) {
    log::Error("Verify: the engine has no HTTP client");
    VerifyFailed();
    co_return;
  }
  // The address carries the name and the identity card number: it is never logged.
  const HttpRequest request = PlatformAccount::ProvenRequest(GetEngine().Store(), std::move(url));
  const HttpResponse response = co_await HttpGet(*http, request);
  if (response.networkError) {
    log::Info("Error: " + Redact(response.error));
    VerifyFailed();
    co_return;
  }
  // An answer that lets the player in brings the session the login held back.
  const PlatformAnswer answer = ReadPlatformAnswer(response.body);
  std::optional<std::string> token;
  if (answer.outcome == PlatformAnswer::Outcome::Accepted) token = AnswerText(answer.data, "token");
  AddRedacted(token.value_or(""));
  LogReceived(response.body);

  Problem problem;
  auto fail = [&] {
    log::Error("Verify: " + problem.what);
    VerifyFailed();
  };
  if (answer.outcome == PlatformAnswer::Outcome::Failed) {
    problem.what = answer.message;
    co_return fail();
  }
  if (answer.outcome == PlatformAnswer::Outcome::Refused) {
    FormRefused(answer.message);
    co_return;
  }
  const Json* data = &answer.data;
  const auto canEntry = Need(*data, "can_entry_game", "in \"data\"", problem);
  if (!canEntry) co_return fail();
  const auto entry = NeedInteger(*canEntry, "can_entry_game", problem);
  if (!entry) co_return fail();
  if (*entry == 1) {
    if (token && !token->empty()) {
      token_ = *token;
      PlatformAccount::SetToken(token_);
    }
    if (alert) {
      alert->SetText(platform::Tr(TEXT_VERIFIED));
      alert->color = verifiedColor;
    }
    StartLoad();
    StartTask(CloseForm());
    co_return;
  }
  const auto msg = Need(*data, "msg", "in \"data\"", problem);
  if (!msg) co_return fail();
  FormRefused(*msg);
}

void LoadScene::VerifyFailed() { FormRefused(platform::Tr(TEXT_NETWORK)); }

void LoadScene::FormRefused(const std::string& message) {
  if (alert) {
    alert->SetText(message);
    alert->color = alertColor_;
  }
  SetFormUsable(true);
  SetUsable(verify.Get(), true);
  SetStatus(platform::Tr(TEXT_VERIFY));
}

void LoadScene::ShowForm() {
  Element* panel = verifyPanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  // The pop-in of every panel of the game: from 0.8 of its size, with an out-back ease.
  tween::KillAll(panel);
  panel->Rect().scale = {0.8f, 0.8f, 1};
  tween::Scale(panel, {1, 1, 1}, 0.2f).SetEase(ease::OutBack);
  SetFormUsable(true);
  if (name) name->Focus();
  SetStatus(platform::Tr(TEXT_VERIFY));
}

Task LoadScene::CloseForm() {
  co_await WaitMs(static_cast<int64_t>(verifiedSeconds * 1000));
  Element* panel = verifyPanel.Get();
  if (!panel || !panel->ActiveSelf()) co_return;
  tween::KillAll(panel);
  const ElementRef closing(panel);
  tween::Scale(panel, {0.8f, 0.8f, 1}, 0.15f).SetEase(ease::InQuad).OnComplete([closing] {
    if (Element* p = closing.Get()) p->SetActive(false);
  });
}

void LoadScene::SetFormUsable(bool usable) {
  for (TextInput* field : {name.Get(), id.Get()}) {
    if (!field) continue;
    field->interactable = usable;
    if (!usable) field->EndEdit();
  }
  if (TextInput* number = id.Get()) number->SetMasked(!usable);
}

void LoadScene::SetStatus(const std::string& text) {
  if (txt) txt->SetText(text);
}

void LoadScene::OpenURL(const std::string& url) {
  // The link comes from the network: only web pages go to the browser, never a local file or
  // another program's scheme.
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    log::Error("Not opening a link that is not a web page: " + url);
    return;
  }
  if (!GetEngine().GetBackend().OpenUrl(url)) log::Error("Cannot open " + url);
}

void LoadScene::StartLoad() {
  if (loading_) return;
  loading_ = true;
  StartTask(Load());
}

Task LoadScene::Load() {
  SetStatus(platform::Tr(TEXT_LOADING));
  disableProgress = 0;
  std::unique_ptr<ScreenLoadOperation> op;
  if (Loader()) {
    op = Loader()(static_cast<int>(ScreenId::Home));
  } else {
    op = std::make_unique<EngineScreenLoad>(GetEngine().Screens().LoadAsync(ScreenId::Home));
  }
  op->SetAllowActivation(false);
  auto show = [this] {
    if (progressBar) progressBar->fillAmount = static_cast<float>(disableProgress) / 100.0f;
  };
  // From the end of this frame on: each later wait for the end of a frame then ends in the
  // next frame, so every value of the bar is drawn once.
  co_await EndOfFrame();
  // The bar follows the load one percent per frame; the load stands at 0.9 once the home
  // screen is built and waits to be let in.
  while (op->Progress() < 0.9f) {
    toProgress = static_cast<int>(op->Progress() * 100.0f);
    bool stepped = false;
    while (disableProgress < toProgress) {
      ++disableProgress;
      show();
      stepped = true;
      co_await EndOfFrame();
    }
    if (!stepped) co_await EndOfFrame();
  }
  toProgress = 100;
  while (disableProgress < toProgress) {
    ++disableProgress;
    show();
    co_await EndOfFrame();
  }
  log::Info("Loaded: the home screen replaces the boot screen");
  op->SetAllowActivation(true);
}

void LoadScene::ResetRedacted() {
  redacted_ = {Platform().appSecret};
  AddRedacted(GetEngine().Store().Get(PlatformAccount::CREDENTIAL_KEY).value_or(""));
}

void LoadScene::AddRedacted(const std::string& hidden) {
  if (hidden.empty()) return;
  // As it is, as a URL carries it, and as an answer's JSON may spell it.
  redacted_.push_back(hidden);
  redacted_.push_back(UrlEscape(hidden));
  const std::string ascii = Json(hidden).dump(-1, ' ', true, Json::error_handler_t::replace);
  redacted_.push_back(ascii.substr(1, ascii.size() - 2));
}

void LoadScene::LogReceived(const std::string& body) const {
  // An answer of ours is short; a long one is cut in the log, which never holds one whole.
  constexpr size_t SHOWN = 2048;
  if (body.size() <= SHOWN) {
    log::Info("Received: " + Redact(body));
    return;
  }
  log::Info("Received: " + Redact(body.substr(0, SHOWN)) + "... (" + std::to_string(body.size()) +
            " bytes)");
}

std::string LoadScene::Redact(std::string text) const {
  for (const std::string& secret : redacted_) {
    if (secret.size() < 2) continue;
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
      text.replace(at, secret.size(), "***");
  }
  return text;
}

void LoadScene::SetUsable(Button* button, bool usable) {
  if (!button) return;
  button->SetInteractable(usable);
  // A greyed button tells the player the press was taken.
  if (auto* image = button->GetElement()->GetComponent<Image>()) {
    const float shade = usable ? 1.0f : 0.6f;
    image->color = Color{shade, shade, shade, image->color.a};
  }
}

void LoadScene::Reflect(TypeBuilder<LoadScene>& t) {
  t.Field("progressBar", &LoadScene::progressBar)
      .Field("txt", &LoadScene::txt)
      .Field("verifyPanel", &LoadScene::verifyPanel)
      .Field("privacy", &LoadScene::privacy)
      .Field("protocol", &LoadScene::protocol)
      .Field("name", &LoadScene::name)
      .Field("id", &LoadScene::id)
      .Field("verify", &LoadScene::verify)
      .Field("alert", &LoadScene::alert)
      .Field("retry", &LoadScene::retry)
      .Field("verifiedColor", &LoadScene::verifiedColor)
      .Field("verifiedSeconds", &LoadScene::verifiedSeconds)
      .Method("OpenURL", &LoadScene::OpenURL)
      .Method("Retry", &LoadScene::Retry);
}

}  // namespace game
