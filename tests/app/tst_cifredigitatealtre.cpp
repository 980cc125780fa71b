// Every working window but the product card, the recipe window and the
// menu window (each walked by a program of its own): each number box's figure stored as
// typed or refused in words naming the box (support/CifreDigitate.h).

#include "support/CifreDigitate.h"

class TestCifreDigitateAltre : public QObject {
    Q_OBJECT
private slots:
    void cifre_data() { supporto::FinestreCifreDigitate({QStringLiteral("Prodotti"), QStringLiteral("Ricette"), QStringLiteral("Menu")}, true); }
    void cifre() { supporto::CifreDigitate(); }
};

QTEST_MAIN(TestCifreDigitateAltre)
#include "tst_cifredigitatealtre.moc"
