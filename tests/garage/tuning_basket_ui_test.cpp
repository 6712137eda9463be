/*
 * Checks that the basket screen mirrors the shop session: rows, total and buy button follow each
 * basket change, and clicks go back to the session. The session raises BasketChanged, and the
 * screen answers by building its rows again from an inactive template. Tests therefore drive the
 * session or click buttons, then read the rows afresh, since row objects do not outlive a redraw.
 * Names and part prices come from the sedan of the garage fixture.
 */
#include "garage/tuning_basket_ui.h"

#include <gtest/gtest.h>

#include "garage/tuning_basket_item_ui.h"
#include "garage/tuning_shop_session.h"
#include "garage_fixture.h"
#include "platform/base/text.h"
#include "platform/ui/ui.h"

namespace cc::test {
namespace {

// Rows look up nothing by path here, but the parent matters: the screen's rows are counted as
// children of the content object.
GameObject* Child(GameObject& parent, const std::string& name) {
  GameObject* child = GameObject::Create(name);
  child->transform().SetParent(&parent.transform(), false);
  return child;
}

class TuningBasketUITest : public GarageFixture {
 protected:
  // The locale fixes the thousands separator, so 1500000 reads "1,500,000" on any machine. The
  // screen gets all its references before the step, during which it starts listening to the
  // session and draws the empty basket.
  void SetUp() override {
    SetNumberLocale("en_US");
    MakeManager();
    car = MakeSedan();
    session = GameObject::Create("Shop")->AddComponent<TuningShopSession>();
    GameObject* screenObject = GameObject::Create("Basket");
    screen = screenObject->AddComponent<TuningBasketUI>();
    screen->shopSession = session;
    screen->content = Child(*screenObject, "Content");
    screen->itemTemplate = MakeRowTemplate(*screenObject, true);
    screen->totalPriceText = Child(*screenObject, "Total")->AddComponent<Text>();
    screen->buyButton = Child(*screenObject, "Buy")->AddComponent<Button>();
    screen->cancelButton = Child(*screenObject, "Cancel")->AddComponent<Button>();
    harness.Step();
  }

  // The template stays inactive so that it never shows as a row itself; its copies have to be
  // switched on by the screen. Without a price the row's priceText is left unset.
  static TuningBasketItemUI* MakeRowTemplate(GameObject& parent, bool withPrice) {
    GameObject* rowObject = Child(parent, "RowTemplate");
    auto* row = rowObject->AddComponent<TuningBasketItemUI>();
    row->nameText = Child(*rowObject, "Name")->AddComponent<Text>();
    if (withPrice) row->priceText = Child(*rowObject, "Price")->AddComponent<Text>();
    row->removeButton = Child(*rowObject, "Remove")->AddComponent<Button>();
    rowObject->SetActive(false);
    return row;
  }

  // The rows shown now (rows being replaced go at the end of the frame).
  std::vector<TuningBasketItemUI*> Rows() const {
    std::vector<TuningBasketItemUI*> rows;
    Transform& content = screen->content->transform();
    for (int i = 0; i < content.childCount(); ++i) {
      GameObject& child = content.GetChild(i)->gameObject();
      // Destroyed objects remain children until the frame ends, so right after a redraw the old
      // and new rows stand side by side. Skipping the marked ones leaves the current set.
      if (!child.destroyRequested()) rows.push_back(child.GetComponent<TuningBasketItemUI>());
    }
    return rows;
  }

  CarTuningVisualController* car = nullptr;
  TuningShopSession* session = nullptr;
  TuningBasketUI* screen = nullptr;
};

TEST_F(TuningBasketUITest, AnEmptyBasketShowsNoRowsAZeroTotalAndNoBuying) {
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(screen->totalPriceText->text, "0");
  EXPECT_FALSE(screen->buyButton->interactable());
}

TEST_F(TuningBasketUITest, RowsFollowTheBasketWithPricesAndBoughtLines) {
  // The lights are already at variant 2 when the shop is entered, so going back to stock is a real
  // change and gets a line.
  car->Preview("front_lights", 2);
  session->EnterShop(car);
  // The id must have the form that the car builds, or the spoiler line would not be seen as owned.
  Record().ownedTuningParts->push_back("Sedan_spoiler_1");
  session->PreviewPart("front_lights", 0, 2000);  // stock: free
  session->PreviewPart("spoiler", 1, 2000);       // owned already
  session->SetModuleEntry("plate", "Номер: смена", 1'500'000, nullptr, nullptr, false);

  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  // A free line and an owned one both show the bought word in place of a price. The unnamed
  // spoiler variant takes its slot's display name plus its index, and only the plate line adds to
  // the total.
  const std::pair<const char*, const char*> expected[] = {
      {"Фары: Сток", "Куплено"}, {"Спойлер: Спойлер 1", "Куплено"}, {"Номер: смена", "1,500,000"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_TRUE(rows[i]->nameText && rows[i]->priceText);
    EXPECT_TRUE(rows[i]->gameObject().activeInHierarchy());
    EXPECT_EQ(rows[i]->nameText->text, expected[i].first);
    EXPECT_EQ(rows[i]->priceText->text, expected[i].second);
    EXPECT_TRUE(rows[i]->nameText->transform().IsChildOf(rows[i]->transform())) << "the row's own text";
  }
  EXPECT_EQ(screen->totalPriceText->text, "1,500,000");
  EXPECT_TRUE(screen->buyButton->interactable());
  EXPECT_EQ(screen->itemTemplate->nameText->text, "") << "the template is never filled";

  // Three basket changes caused three redraws within one frame; the step lets the replaced rows
  // go, leaving just the last three.
  harness.Step();
  EXPECT_EQ(screen->content->transform().childCount(), 3) << "replaced rows are gone";
}

TEST_F(TuningBasketUITest, ARowsRemoveButtonRunsTheModulesRestore) {
  int restores = 0;
  // EnterShop is not called here, yet the preview reaches the sedan, the only car in the scene.
  session->PreviewPart("spoiler", 2, 2000);
  session->SetModuleEntry("paint", "Покраска кузова", 500, nullptr, [&] { ++restores; }, false);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[1]->priceText->text, "500");

  // The click redraws the basket, so Rows() is called again afterwards; a row pointer taken
  // earlier would refer to a replaced row.
  Rows()[1]->removeButton->Click();
  EXPECT_EQ(restores, 1);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0]->nameText->text, "Спойлер: Спойлер 2");
  // One handler per row, so a single click removes a single line.
  EXPECT_EQ(Rows()[0]->removeButton->onClick.listenerCount(), 1u);
  EXPECT_EQ(screen->totalPriceText->text, "2,000");

  // Removing a part's line also takes the part off the car: the spoiler goes from 2 back to 0.
  Rows()[0]->removeButton->Click();
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(car->GetCurrentIndex("spoiler"), 0);
  EXPECT_FALSE(screen->buyButton->interactable());
}

TEST_F(TuningBasketUITest, BuyAndCancelButtonsLeadToTheSession) {
  Record().moneyFinance = 5000;
  session->PreviewPart("front_lights", 1, 2000);
  screen->buyButton->Click();
  // The variant's own price of 1000 is charged, not the fallback of 2000 passed to the preview:
  // 5000 - 1000 = 4000.
  EXPECT_EQ(Record().moneyFinance, 4000);
  EXPECT_TRUE(Rows().empty());

  session->PreviewPart("front_lights", 3, 2000);
  screen->cancelButton->Click();
  EXPECT_TRUE(Rows().empty());
  // Cancelling returns to the variant bought a moment ago and not to stock, and it costs nothing.
  EXPECT_EQ(car->GetCurrentIndex("front_lights"), 1);
  EXPECT_EQ(Record().moneyFinance, 4000);
}

TEST_F(TuningBasketUITest, ARowTemplateWithoutAPriceStillShowsNameAndRemove) {
  // Swapped after the screen has started, so the screen must take the template afresh when it
  // redraws. Rows made from it have no price text to fill.
  screen->itemTemplate = MakeRowTemplate(screen->gameObject(), false);
  session->PreviewPart("spoiler", 1, 2000);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0]->nameText->text, "Спойлер: Спойлер 1");
  Rows()[0]->removeButton->Click();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(TuningBasketUITest, ADestroyedScreenNoLongerListens) {
  // Counted beforehand because other listeners may exist; only the screen's own should disappear.
  const std::size_t listeners = session->BasketChanged.Count();
  Destroy(screen->gameObject());
  // Destruction takes effect at the end of the frame, so the listener is gone only after this
  // step.
  harness.Step();
  EXPECT_EQ(session->BasketChanged.Count(), listeners - 1);
  session->PreviewPart("spoiler", 1, 2000);  // nothing left to redraw
}

}  // namespace
}  // namespace cc::test
