// The window «Menu»: each number box's figure stored as
// typed or refused in words naming the box (support/CifreDigitate.h).

#include "support/CifreDigitate.h"

class TestCifreDigitateMenu : public QObject {
    Q_OBJECT
private slots:
    void cifre_data() { supporto::FinestreCifreDigitate({QStringLiteral("Menu")}); }
    void cifre() { supporto::CifreDigitate(); }
};

QTEST_MAIN(TestCifreDigitateMenu)
#include "tst_cifredigitatemenu.moc"
