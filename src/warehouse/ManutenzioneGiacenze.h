#pragma once
// The shared shell of the two stock maintenance dialogs: a product type and
// subtype list whose choice enables Applica, the confirmation, the busy
// status and the outcome. AggiornaGiacenze rebuilds the stock from the
// movements (the lists do not narrow it); AzzeramentoGiacenzaMov zeroes the
// stock and/or deletes the movements of the chosen products. Both are
// modal, stay open after a run, and report a failure in the error box.

#include <QDialog>

#include <memory>

namespace Ui { class ManutenzioneGiacenze; }
class RegistraFinestra;

class ManutenzioneGiacenze : public QDialog {
    Q_OBJECT
public:
    ~ManutenzioneGiacenze() override;

    void CaricaTipiProdotto();
    void CaricaSottoTipiProdotto();
    void cmdApplica_Click();
    void cmdAnnulla_Click();
    // The codes chosen, "" for "every" (no selection or the first item).
    QString TipoScelto() const;
    QString SottoTipoScelto() const;

    Ui::ManutenzioneGiacenze* controlli() const { return ui.get(); }

protected:
    ManutenzioneGiacenze(const QString& nome, const QString& titolo, bool opzioni, QWidget* parent);
    // The work of Applica after the confirmation; true when committed.
    virtual bool Esegui() = 0;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The "every type"/"every subtype" entries follow a change of language.
    void changeEvent(QEvent* e) override;

    std::unique_ptr<Ui::ManutenzioneGiacenze> ui;

private:
    std::unique_ptr<RegistraFinestra> m_registrazione;
    bool m_caricato = false;
};

class AggiornaGiacenze : public ManutenzioneGiacenze {
    Q_OBJECT
public:
    explicit AggiornaGiacenze(QWidget* parent = nullptr);

protected:
    bool Esegui() override;
};

class AzzeramentoGiacenzaMov : public ManutenzioneGiacenze {
    Q_OBJECT
public:
    explicit AzzeramentoGiacenzaMov(QWidget* parent = nullptr);

protected:
    bool Esegui() override;
};
