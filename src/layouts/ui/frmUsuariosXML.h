#pragma once

#include "FactoryUsuario.h"
#include "UsuariosPermitidos.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QPushButton;
class QTabWidget;
class QTableWidget;

// "Usuários": the users allowed to see a row of a table with an integer key
// and an XML_USUARIOS column (the designed layouts, for one). Abrir edits
// one row's list, writing each change at once; AbrirLote gathers a batch of
// additions, removals and one clearing and applies it to several rows on
// "&Confirmar".
class TfrmUsuariosXML : public QDialog
{
    Q_OBJECT

public:
    // True when a change was written.
    static bool Abrir(int AId, const QString &ATabela, const QString &ACampoId);
    // True when the clerk confirmed a batch that was not empty (it is then
    // applied to every key of AIds).
    static bool AbrirLote(const QStringList &AIds, const QString &ATabela, const QString &ACampoId);

    TfrmUsuariosXML(const QString &ATabela, const QString &ACampoId, QWidget *pai = nullptr);

    void MostrarIndividual(int AId);
    void MostrarLote();
    bool Atualizar() const { return FAtualizar; }
    const TLoteUsuarios &Lote() const { return FLote; }

    void btnAdicionarClick();
    void btnRemoverClick();
    void btnLoteAdicionarClick();
    void btnLoteExcluirClick();
    void btnLoteRemoverClick();
    void btnLimparClick();
    void btnConfirmarClick();

    QTabWidget *pgcUsuarios = nullptr;
    QTableWidget *grdUsuarios = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnFechar = nullptr;
    QTableWidget *grdLote = nullptr;
    QPushButton *btnLoteAdicionar = nullptr;
    QPushButton *btnLoteExcluir = nullptr;
    QPushButton *btnLoteRemover = nullptr;
    QPushButton *btnLimpar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    QWidget *CriarIndividual();
    QWidget *CriarLote();
    void ListarUsuarios();
    void ListarLote();
    // The chosen user; false when nothing was chosen.
    bool EscolherUsuario(TUsuarioPermitido &usuario) const;
    void AdicionarAoLote(TAcaoUsuario acao);

    TUsuariosRegistro FRegistro;
    TLoteUsuarios FLote;
    bool FAtualizar = false;
};
