#include "printing/Stampe.h"

#include "services/Finestre.h"
#include "services/Input.h"
#include "services/Multilingua.h"

#include <QCloseEvent>

Stampe::Stampe(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setModal(true);
    m_registrazione = new RegistraFinestra(this, QStringLiteral("Stampe"));
    ClsMultilingua().CambiaLingua(this);
    m_codiceAggiunte = QStringLiteral("   ");
    Annullato = false;

    for (QRadioButton* o : {ssoSchedaRicetta_0, ssoSchedaRicetta_1, ssoSchedaRicetta_2})
        connect(o, &QRadioButton::clicked, this, [this] { opzioneScelta(); });
    const QList<QCheckBox*> aggiunte = {sscSchedaRicetta_0, sscSchedaRicetta_1, sscSchedaRicetta_2};
    for (int i = 0; i < aggiunte.size(); ++i)
        connect(aggiunte[i], &QCheckBox::toggled, this, [this, i](bool on) { aggiuntaCambiata(i, on); });
    connect(cmdConferma, &QPushButton::clicked, this, &Stampe::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &Stampe::cmdAnnulla_Click);

    // The focused control turns yellow. The 3-D options and additions colour
    // their text and go back to black; the plain check box and the buttons
    // keep their usual colours when they lose the focus (black, as the
    // 3-D ones, would paint them black).
    for (QWidget* w : std::initializer_list<QWidget*>{ssoSchedaRicetta_0, ssoSchedaRicetta_1, ssoSchedaRicetta_2,
                                                      sscSchedaRicetta_0, sscSchedaRicetta_1, sscSchedaRicetta_2}) {
        w->setProperty("stile3D", true);
        MeccanicaInput::impostaColoreNormale(w, Qt::black);
    }
    MeccanicaInput::installa(this);
    // The dialog has no key handling of its own: Enter does not move the
    // focus here (on a button it presses it).
    for (QWidget* w : std::initializer_list<QWidget*>{ssoSchedaRicetta_0, ssoSchedaRicetta_1, ssoSchedaRicetta_2,
                                                      sscSchedaRicetta_0, sscSchedaRicetta_1, sscSchedaRicetta_2,
                                                      Check1, cmdConferma, cmdAnnulla})
        MeccanicaInput::escludiInvio(w);
}

Stampe::~Stampe()
{
    delete m_registrazione;
}

void Stampe::setTipoSt(const QString& tipo)
{
    m_tipo = tipo;
    MostraOpzioni();
}

void Stampe::MostraOpzioni()
{
    if (m_tipo != SchedaRicetta)
        return;
    ssfSchedaRicetta->setVisible(true);
    ssfSchedaRicetta->setEnabled(true);
    cmdConferma->setEnabled(true);
}

void Stampe::opzioneScelta()
{
    // The additions belong to the simple card; ticks made stay as they are.
    const bool semplice = ssoSchedaRicetta_1->isChecked();
    for (QCheckBox* c : {sscSchedaRicetta_0, sscSchedaRicetta_1, sscSchedaRicetta_2})
        c->setEnabled(semplice);
}

void Stampe::aggiuntaCambiata(int indice, bool spuntata)
{
    static const QString lettere = QStringLiteral("FCE");
    m_codiceAggiunte[indice] = spuntata ? lettere.at(indice) : QLatin1Char(' ');
}

QString Stampe::SchedeBase() const
{
    return Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

QString Stampe::ModelloScheda(int opzione, const QString& aggiunte)
{
    if (opzione == 0)
        return QStringLiteral("Ricetta.rpt");
    if (opzione == 2)
        return QStringLiteral("RicettaA5.rpt");
    const QString a = aggiunte.leftJustified(3, QLatin1Char(' '), true);
    const bool foto = a.at(0) == QLatin1Char('F');
    const bool costo = a.at(1) == QLatin1Char('C');
    const bool esecuzione = a.at(2) == QLatin1Char('E');
    if (foto && costo && esecuzione)
        return QStringLiteral("Ricetta.rpt");      // the simple card with everything is the complete one
    QString nome = QStringLiteral("Ricetta");
    if (foto)
        nome += QLatin1Char('F');
    if (costo)
        nome += QLatin1Char('C');
    if (esecuzione)
        nome += QLatin1Char('E');
    if (!foto && !costo && !esecuzione)
        nome += QLatin1Char('S');
    return nome + QStringLiteral(".rpt");
}

void Stampe::cmdConferma_Click()
{
    if (m_tipo == SchedaRicetta) {
        const int opzione = ssoSchedaRicetta_0->isChecked() ? 0 : (ssoSchedaRicetta_1->isChecked() ? 1 : 2);
        NomeReport = ModelloScheda(opzione, m_codiceAggiunte);
    }
    Annullato = false;
    accept();
}

void Stampe::cmdAnnulla_Click()
{
    Annullato = true;
    QDialog::reject();
}

void Stampe::reject()
{
    // Esc, like Annulla
    cmdAnnulla_Click();
}

void Stampe::closeEvent(QCloseEvent* e)
{
    Annullato = true;
    QDialog::closeEvent(e);
}
