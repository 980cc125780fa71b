#pragma once
// A working window for the main window's tests: it counts the calls of its
// public procedures and can be told to hold edits, refuse a save or refuse
// to close.

#include "services/Finestre.h"
#include "services/Globali.h"

#include "platform/widgets/KeyedList.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

class FinestraProva : public FinestraLavoro {
public:
    enum Procedure { Base = 1, ConChanged = 2, SenzaApplica = 4 };

    FinestraProva(const QString& nome, const QString& chiave, int tipo = Base)
        : FinestraLavoro(nome, chiave)
    {
        setWindowTitle(nome);
        auto* l = new QVBoxLayout(this);
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("txt1_0"));
        l->addWidget(campo);
        resize(300, 200);
        procedura(proc::Nuovo, [this] { ++nuovo; });
        procedura(proc::Copia, [this] {
            ++copia;
            copiaInModalita = G().ModalitaCopia;
            if (copiaFallisce)
                throw std::runtime_error("copia rifiutata");
        });
        procedura(proc::Elimina, [this] { ++elimina; });
        procedura(proc::ModificheInSospeso, [this] { return modifiche; });
        if (!(tipo & SenzaApplica)) {
            procedura(proc::Applica, [this] {
                ++applica;
                ordine.append(this->nome());
                if (salvataggioRiesce)
                    modifiche = false;
                return salvataggioRiesce;
            });
        }
        if (tipo & ConChanged) {
            procedura(proc::Changed, [this] { return changed; });
            procedura(proc::ImpostaChanged, [this](const QVariantList& a) { changed = a.value(0).toBool(); });
        }
    }

    static inline QStringList ordine;   // names in the order they were saved

    QLineEdit* campo = nullptr;
    // One more procedure, as a window that tells something registers it.
    template <class F>
    void registraLettura(const QString& nome, F f) { procedura(nome, std::move(f)); }

    int nuovo = 0, copia = 0, elimina = 0, applica = 0;
    bool modifiche = false;
    bool changed = false;
    bool salvataggioRiesce = true;
    bool copiaFallisce = false;
    bool copiaInModalita = false;
    bool rifiutaChiusura = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Like the competition card, a changed window asks its own question
        // (here: keeps its edits) whether or not the exit is under way.
        if (rifiutaChiusura || changed)
            e->ignore();
        else
            e->accept();
    }
};

// A window like the search window: eight tabs and a keyed result list of
// `colonne` columns, the description first.
class RicercaProva : public FinestraLavoro {
public:
    explicit RicercaProva(int colonne = 1)
        : FinestraLavoro(QStringLiteral("Ricerca"), QStringLiteral("RICERCA"))
    {
        tab = new QTabWidget(this);
        tab->setObjectName(QStringLiteral("SSTab1"));
        for (int i = 0; i < 8; ++i)
            tab->addTab(new QWidget, QString::number(i));
        lista = new widgets::KeyedList(this);
        lista->setObjectName(QStringLiteral("lstRicette"));
        lista->AddColumn(QStringLiteral("Descrizione"));
        for (int i = 1; i < colonne; ++i)
            lista->AddColumn(QString::number(i));
    }
    QTabWidget* tab;
    widgets::KeyedList* lista;
};
