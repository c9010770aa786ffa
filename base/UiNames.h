#pragma once

namespace bd {

// The names of the UI objects the scene builders make and the rest of the game finds them by:
// the bot looks at and taps them, the tests press and read them, and input scripts
// (scripts/*.txt: "press PlayBtn") spell the same text, so a name is changed here or not at
// all. Each constant's text is the object's name in the scene; a few keep a misspelling
// ("AdNotAvailble") that scripts may already use. Plain C strings so they build a
// std::string or a std::string_view alike.
struct UiNames {
    // The main menu and its privacy panel.
    static constexpr const char* CashPanel = "CashPanel";
    static constexpr const char* CashText = "CashText";
    static constexpr const char* PlayBtn = "PlayBtn";
    // The menu's PRIVACY link, which reopens the consent panel.
    static constexpr const char* PolicyBtn = "PolicyBtn";
    // The consent panel's ACCEPT button.
    static constexpr const char* PolicyButton = "PolicyButton";
    static constexpr const char* PrivacyPopup = "PrivacyPopup";
    static constexpr const char* PolicyOkBtn = "PolicyOkBtn";
    static constexpr const char* PolicyLinkBtn = "PolicyLinkBtn";

    // The settings popup (menu and shop).
    static constexpr const char* SettingOpenButton = "SettingOpenButton";
    static constexpr const char* SettingPanelPopup = "SettingPanelPopup";
    static constexpr const char* SettingCloseButton = "SettingCloseButton";
    static constexpr const char* VolumeButton = "VolumeButton";
    static constexpr const char* MusicButton = "MusicButton";
    static constexpr const char* VibrationButton = "VibrationButton";
    static constexpr const char* RateusBtn = "RateusBtn";
    static constexpr const char* VisitWebBtn = "VisitWebBtn";
    static constexpr const char* HomeButton = "HomeButton";
    static constexpr const char* ExitPopup = "ExitPopup";
    static constexpr const char* YesBtn = "YesBtn";
    static constexpr const char* NoBtn = "NoBtn";

    // The free-cash offer and the ad dialogs.
    static constexpr const char* WatchAdCash = "WatchAdCash";
    static constexpr const char* WatchAdCashBtn = "WatchAdCashBtn";
    static constexpr const char* WatchAdYesBtn = "WatchAdYesBtn";
    static constexpr const char* WatchAdNoBtn = "WatchAdNoBtn";
    static constexpr const char* GotCashPopup = "gotCashPopup";
    static constexpr const char* GotCashCloseBtn = "GotCashCloseBtn";
    static constexpr const char* RewardText = "rewardText";
    static constexpr const char* NoInternetPopup = "NoInternetPopup";
    static constexpr const char* NoInternetCloseBtn = "NoInternetCloseBtn";
    static constexpr const char* AdNotAvailablePopup = "AdNotAvailblePopup";
    static constexpr const char* AdNotAvailableCloseBtn = "AdNotAvailbleCloseBtn";
    static constexpr const char* AdComingPopup = "AdComingPopup";
    static constexpr const char* AdComingText = "adComingText";

    // The loading screens.
    static constexpr const char* LoadingPopup = "LoadingPopup";
    static constexpr const char* LoadingText = "LoadingText";
    static constexpr const char* LoadingAdText = "LoadingAdText";

    // The ads test screen.
    static constexpr const char* ShowInterstitialBtn = "ShowInterstitialBtn";
    static constexpr const char* ShowRectBannerBtn = "ShowRectBannerBtn";
    static constexpr const char* ShowTestBannerBtn = "ShowTestBannerBtn";
    static constexpr const char* HideBannerBtn = "HideBannerBtn";

    // The shop day's screens: day start, objective, day end, results.
    static constexpr const char* DayPopup = "DayPopup";
    static constexpr const char* DayText = "DayText";
    static constexpr const char* ObjectivePopup = "ObjectivePopup";
    static constexpr const char* ObjectiveText = "ObjectiveText";
    static constexpr const char* ObjectiveCloseBtn = "ObjectiveCloseBtn";
    static constexpr const char* DayEndPopup = "DayEndPopup";
    static constexpr const char* CustomersRow = "CustomersRow";
    static constexpr const char* EarnedRow = "EarnedRow";
    // A result row's number (under CustomersRow and EarnedRow).
    static constexpr const char* ResultAmount = "Amount";
    static constexpr const char* NextDayBtn = "NextDayBtn";
    static constexpr const char* DoubleCashBtn = "DoubleCashBtn";
    static constexpr const char* CongratulationPopup = "CongratulationPopup";
    static constexpr const char* CongratulationText = "CongratulationText";
    static constexpr const char* CongratulationCloseBtn = "CongratulationCloseBtn";
    static constexpr const char* NotEnoughPopup = "NotEnoughPopup";
    static constexpr const char* NotEnoughCloseBtn = "NotEnoughCloseBtn";

    // The working view: progress, tools, reference, skip offer.
    static constexpr const char* SeatCanvas = "SeatCanvas";
    static constexpr const char* SeatCanvasItems = "SeatCanvasItems";
    static constexpr const char* PercentagePill = "PercentagePill";
    static constexpr const char* PercentageText = "PercentageText";
    static constexpr const char* PercentageBar = "PercentageBar";
    static constexpr const char* LowerBarMain = "LowerBarMain";
    static constexpr const char* CompleteBtn = "CompleteBtn";
    static constexpr const char* ReferenceCloseBtn = "ReferenceCloseBtn";
    static constexpr const char* ReferenceInset = "ReferenceInset"; // the small wanted look beside the head
    static constexpr const char* ReferenceText = "ReferenceText";
    // The working view's SKIP (a customer), not the tutorial's SkipButton.
    static constexpr const char* SkipBtn = "SkipBtn";
    static constexpr const char* SkipCustomerPopup = "SkipCustomerPopup";
    static constexpr const char* SkipYesBtn = "SkipYesBtn";
    static constexpr const char* SkipNoBtn = "SkipNoBtn";
    static constexpr const char* LetGoBtn = "LetGoBtn";
    // A tool choice's button, followed by its index (Choice0, Choice1...).
    static constexpr const char* ChoicePrefix = "Choice";
    // A locked choice's unlock button, followed by the variant's name.
    static constexpr const char* UnlockPrefix = "Unlock";
    // The price label on a locked choice's unlock button.
    static constexpr const char* UnlockPrice = "Price";

    // The interact button and the tutorial's dialogue.
    static constexpr const char* InteractButton = "InteractButton";
    static constexpr const char* InteractText = "InteractText";
    static constexpr const char* TutorialCanvas = "TutorialCanvas";
    static constexpr const char* DialogueHolder = "DialogueHolder";
    // The dialogue's line (under DialogueHolder).
    static constexpr const char* DialogueTask = "Task";
    static constexpr const char* NextButton = "NextButton";
    // The tutorial dialogue's SKIP TUTORIAL.
    static constexpr const char* SkipButton = "SkipButton";

    // The register: its view, the cash screen and popup, the card terminal.
    static constexpr const char* CashCanvas = "CashCanvas";
    static constexpr const char* EnterCashRegister = "EnterCashRegister";
    static constexpr const char* ExitCashRegister = "ExitCashRegister";
    static constexpr const char* CashScreen = "CashScreen";
    static constexpr const char* CashTotal = "cashTotal";
    static constexpr const char* CashReceived = "cashReceived";
    static constexpr const char* CashGiving = "cashGiving";
    static constexpr const char* CashReturn = "cashReturn";
    static constexpr const char* CashPopup = "CashPopup";
    static constexpr const char* CashUndo = "CashUndo";
    static constexpr const char* CashOk = "CashOk";
    static constexpr const char* CardScreen = "CardScreen";
    static constexpr const char* CardScreenText = "cardScreenText";
    static constexpr const char* CardPopup = "CardPopup";
    static constexpr const char* CardText = "cardText";
    static constexpr const char* CardOk = "CardOk";
    // The close-up's wanted colour: a chip in the colour a colouring or mask asks for,
    // under the WANTED inset.
    static constexpr const char* WantedSwatch = "WantedSwatch";
    // Who waits at the register: the count of customers to take payment from (a HUD pill,
    // shown in the register's view too), and the marker over the one whose payment is next.
    static constexpr const char* QueuePanel = "QueuePanel";
    static constexpr const char* QueueCount = "QueueCount";
    static constexpr const char* NextToPay = "NextToPay";
    // The payment a customer holds out at the counter (parts of the customer model).
    static constexpr const char* HeldCard = "Card";
    static constexpr const char* HeldCash = "Cash";

    // What the shop draws that the bot tells apart: a customer's model, the model seated
    // in a barber chair (followed by the chair's index), and the close-up's cameras (the
    // head and the wanted look), whose view fills the screen while the close-up is open.
    static constexpr const char* Customer = "Customer";
    static constexpr const char* ChairModelPrefix = "CharacterOnSeat";
    static constexpr const char* SeatCamera = "SeatCamera";
    static constexpr const char* ReferenceCamera = "ReferenceCamera";
};

} // namespace bd
