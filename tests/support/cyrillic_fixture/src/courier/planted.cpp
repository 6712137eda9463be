// A fixture for the Cyrillic literal check: two planted screen texts among texts it must pass.
#include <string>

// «Доставлено» in a comment is no literal.
/* "Посылка" in a block comment neither. */
void Show(std::string& label, int pay) {
  Log::Info("Заказ принят!");
  Log::Warning(FormatIndexed("Оплата {0} не зачислена",
                             pay));
  label = std::string("Доставлено: ") + std::to_string(pay);
  LogDropped("сообщение не читается");
  const char* onlyLogged = "Это первый обвес";  // log only
  label = R"(Новый заказ)";
  label = "Азиз";  // typed by the player
  const long big = 1'000'000;
  const char quote = '"';
  label = "Paid";
}
