#pragma once
// The notes pad: one free-text note at a time from table Appunti, browsed in
// code order with a toolbar (previous, next, new, save, delete). The Salva
// button being enabled is the record of unsaved text: leaving such a text
// (browsing, a new note, closing) asks whether to save it first, and a save
// that fails keeps the user on the note with the text and Salva enabled.

#include "settings/ArchivioAppunti.h"
#include "services/Finestre.h"

#include <memory>
#include <optional>

namespace Ui { class FrmAppunti; }
class QAction;
class QPlainTextEdit;
class QToolBar;

namespace settings {

class FrmAppunti : public FinestraLavoro {
    Q_OBJECT
public:
    // The marker of a new note being written; never stored.
    static constexpr qint64 kNuovoAppunto = 999999999;

    explicit FrmAppunti(QWidget* parent = nullptr);
    ~FrmAppunti() override;

    // Runs the command of a toolbar button's key, as a click does.
    void Toolbar1_ButtonClick(const QString& chiave);

    QToolBar* Toolbar1() const { return m_toolbar; }
    QAction* pulsante(const QString& chiave) const;
    QPlainTextEdit* TxtTesto() const;
    // The code of the note shown: empty, a note's code or kNuovoAppunto.
    std::optional<qint64> CodiceCorrente() const { return m_codiceCorrente; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // A page of notes: eighty characters across, twenty-five lines down.
    QSize sizeHint() const override;

private:
    void Form_Load();
    void Form_Activate();
    void TxtTesto_Change();

    void Indietro();
    void Avanti();
    void Nuovo();
    bool Salva();
    void Elimina();
    // Moves to the note of the seek (comparison on the current code) after
    // handling unsaved text; nothing when no note lies that way.
    void Sfoglia(const QString& confronto);
    // Unsaved text before leaving the note: true when the caller may go on
    // (saved, or dropped with No); false on Cancel or a failed save.
    bool GestisciModifiche();

    void MostraAppunto(const Appunto& a);
    void ImpostaTesto(const QString& testo);
    void AggiornaIndietro();
    void AggiornaAvanti();
    bool ModificheInSospeso() const;

    std::unique_ptr<Ui::FrmAppunti> ui;
    QToolBar* m_toolbar = nullptr;
    ArchivioAppunti m_archivio;
    std::optional<qint64> m_codiceCorrente;
    bool m_appuntoCaricato = false;
};

} // namespace settings
