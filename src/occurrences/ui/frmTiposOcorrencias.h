#pragma once

#include "TiposOcorrencias.h"
#include "frmPadraoCadastro.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Tipos de Ocorrências": the register of occurrence types on the standard
// register window, with two more tabs: "&Ocorrências", the occurrences of
// the current type and its default occurrence, edited with the bottom
// buttons of the window; and "Assunto &Protocolo", the protocol subjects
// linked to the type (only where the protocol is in use). The rules are in
// TiposOcorrencias.h.
class TfrmTiposOcorrencias : public TfrmPadraoCadastro
{
    Q_OBJECT

public:
    explicit TfrmTiposOcorrencias(QWidget *pai = nullptr);

    // ---- "&Detalhes"
    QLineEdit *edDescricao = nullptr;        // DS_TP_OCORRENCIA, upper case, 40
    QComboBox *cbAssunto = nullptr;          // ASSUNTO, the six subjects
    QComboBox *cbSituacao = nullptr;         // ST_TP_OCORRENCIA
    QCheckBox *ckObrigatorio = nullptr;      // OBRIGATORIO "S" / "N"

    // ---- "&Ocorrências"
    QWidget *tsOcorrencias = nullptr;
    QLabel *lblTipo = nullptr;               // the type's description
    TGradeKolt *grdOcorrencias = nullptr;
    QWidget *pnlOcorrencia = nullptr;        // the edit panel
    QLineEdit *edOcorrencia = nullptr;       // upper case, 40
    QComboBox *cbSituacaoOcorrencia = nullptr;
    QPushButton *btPadrao = nullptr;         // "Padrão"
    QPushButton *btLimparPadrao = nullptr;   // "Limpar Padrão"
    QLabel *lblLegenda = nullptr;            // the default's colour, "Padrão"
    TConjuntoDados *quOcorrencias = nullptr;

    // ---- "Assunto &Protocolo"
    QWidget *tsAssuntos = nullptr;
    TGradeKolt *grdAssuntos = nullptr;
    QPushButton *btAdicionar = nullptr;      // "&Adicionar"
    QPushButton *btRemover = nullptr;        // "&Remover"
    TConjuntoDados *quAssuntos = nullptr;

    // The background of the default occurrence's row.
    static QColor CorPadrao() { return QColor(185, 217, 253); }

    // ---- The bottom buttons: on "&Ocorrências" they act on the
    // occurrences, elsewhere on the types (the base's own handlers).
    void NovoClick();
    void EditarClick();
    bool SalvarClick();
    void CancelarClick();

    void btPadraoClick();
    void btLimparPadraoClick();
    void btAdicionarClick();
    void btRemoverClick();

    bool EditandoOcorrencia() const { return FCicloOcorrencia.EmEdicao(); }

    void NovoRegistro() override;
    void EditaRegistro() override;

protected:
    void FormShow() override;
    bool AlteracoesPendentes() const override;
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;

private:
    void MontarDetalhes();
    void MontarOcorrencias();
    void MontarAssuntos();
    void LigarBotoes();
    int IdTipoAtual() const;
    void PrepararCicloOcorrencia();
    bool NaPaginaOcorrencias() const;
    void PaginaMudou();
    void AjustarPainelDaPagina();
    void AbrirOcorrencias();
    void FecharOcorrencias();
    void ReabrirOcorrencias(int idOcorrencia);
    void MostrarOcorrencia();
    void BotoesOcorrencias();
    void ModoEdicaoOcorrencia();
    void AbrirAssuntos();

    QPointer<QWidget> FPaginaAnterior;
    TOcorrenciaDoTipo FOcorrencia;   // the occurrence being edited
    // The occurrences of the type are a record of their own, on their page.
    TCicloCadastro FCicloOcorrencia;
};
