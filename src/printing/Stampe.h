#pragma once
// The recipe card layout dialog: which card template to print, and whether
// the cards of the base recipes used are printed too. Modal; it prints
// nothing itself. The caller sets the kind (TipoSt "SCHEDARICETTA"), shows
// it, and after it closes reads Annullato and, when that is false,
// NomeReport and Check1.

#include "ui_Stampe.h"

#include <QDialog>
#include <QString>

class RegistraFinestra;

class Stampe : public QDialog, public Ui::Stampe {
    Q_OBJECT
public:
    explicit Stampe(QWidget* parent = nullptr);
    ~Stampe() override;

    // The one kind of print the dialog handles.
    static inline const QString SchedaRicetta = QStringLiteral("SCHEDARICETTA");

    // True after Annulla or closing the window, false after Conferma.
    bool Annullato = false;
    // The chosen template's file name (program folder), written by Conferma.
    QString NomeReport;

    // Stores the kind and prepares the dialog for it: "SCHEDARICETTA" shows
    // the layout frame and enables Conferma; any other kind leaves the dialog
    // able only to cancel. Reading the kind gives nothing.
    void setTipoSt(const QString& tipo);
    QString TipoSt() const { return QString(); }

    // The additions ticked for the simple card: "F" photo, "C" cost,
    // "E" method, one position each, a blank for one not ticked.
    QString CodiceAggiunte() const { return m_codiceAggiunte; }
    // Check1 as the callers pass it on: "1" ticked, "0" not.
    QString SchedeBase() const;

    // The template of a layout: option 0 complete, 1 simple with the
    // additions `aggiunte` (as CodiceAggiunte), 2 technical A5.
    static QString ModelloScheda(int opzione, const QString& aggiunte);

public slots:
    void cmdConferma_Click();
    void cmdAnnulla_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void MostraOpzioni();
    void opzioneScelta();
    void aggiuntaCambiata(int indice, bool spuntata);

    QString m_tipo;
    QString m_codiceAggiunte = QStringLiteral("   ");
    RegistraFinestra* m_registrazione = nullptr;
};
