// The window «Ricette»: each number box's figure stored as
// typed or refused in words naming the box (support/CifreDigitate.h).

#include "support/CifreDigitate.h"

class TestCifreDigitateRicette : public QObject {
    Q_OBJECT
private slots:
    void cifre_data() { supporto::FinestreCifreDigitate({QStringLiteral("Ricette")}); }
    void cifre() { supporto::CifreDigitate(); }
};

QTEST_MAIN(TestCifreDigitateRicette)
#include "tst_cifredigitatericette.moc"
