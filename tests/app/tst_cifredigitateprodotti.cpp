// The window «Prodotti»: each number box's figure stored as
// typed or refused in words naming the box (support/CifreDigitate.h).

#include "support/CifreDigitate.h"

class TestCifreDigitateProdotti : public QObject {
    Q_OBJECT
private slots:
    void cifre_data() { supporto::FinestreCifreDigitate({QStringLiteral("Prodotti")}); }
    void cifre() { supporto::CifreDigitate(); }
};

QTEST_MAIN(TestCifreDigitateProdotti)
#include "tst_cifredigitateprodotti.moc"
