#pragma once

#include "Fabricas.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;
class QWidget;
class TConjuntoDados;
class TDicionario_Dados;
class TLigacaoCampos;
class TConsulta;
class TLocalizarCampo;
class TF_SubDic;

// The edit pages a register's dictionary describes, generated on the
// window's page control: one page "Secao_" + three digits per section of
// UVE_SECOES_CADASTROS, holding a scroll box "SCROLL_" + the same digits,
// with a label "Label_" + field, a mandatory mark "OLabel_" + field and a
// control named after the field at the dictionary's pixel positions (coded
// fields: a code box and a list field + "_LookUp"). Every control keeps
// its access code as its "Tag" and is enabled only while the record is
// inserted or edited, as its code allows. Controls are bound to the
// engine's record ("TB_Dados"), SQL details to their lists.
//
// The window creates this before the engine's Activate (the engine then
// builds the record and lists the pages need) and calls Gerar after it.
// The address picker of the pages' E fields, which the persons' windows
// give: the street code chosen from the current one, 0 for none.
class ISeletorEndereco : public IChamada<int(int atual)>
{
};

class TPaginasDicionario : public QObject
{
    Q_OBJECT

public:
    TPaginasDicionario(TDicionario_Dados &dicionario, QTabWidget &paginas, QObject *dono = nullptr);
    ~TPaginasDicionario() override;

    // Check at Gerar that every mandatory field stands on a page.
    bool ValidarCamposObrigatorios = false;
    // The parent window's manage right: the sub-dictionary pages let the
    // clerk change rows only with it, unless the sub-dictionary's own access
    // rows list the clerk.
    bool GerenciarSubDicionarios = false;
    // The address picker of E fields: the street code chosen, 0 for none.
    // Starts as the picker the program registers (ISeletorEndereco), if any.
    std::function<int(int atual)> SelecionarEndereco;

    // Builds the pages. False, after the dictionary's message, when a field
    // has a type the pages cannot show: the window must not open.
    bool Gerar();
    // Removes the generated pages and controls.
    void Limpar();
    int PaginasGeradas() const { return int(FPaginas.size()); }
    // The sub-dictionary windows embedded by Gerar, one per page
    // "TabSubDic_" + name, after the generated pages: one for every
    // sub-dictionary of the table with a field placed on a section.
    // Showing a page passes it the current record's key.
    QList<TF_SubDic *> SubDicionarios() const;
    // The scroll box contents of the generated pages, in page order.
    QList<QWidget *> Caixas() const;
    // The required-field check of every page (qual_Tag), first failure
    // stops it.
    bool VerificarObrigatorios();
    // The field finder: a right click on a page tab offers "Localizar
    // Campo", which opens (or brings back) the finder window.
    void mniDicPesqClick();
    TLocalizarCampo *FormDicPesquisa() const;

    // Mandatory fields of the table that no section shows, in the alert
    // window; the pages open all the same.
    void CamposObrigatorios();

private:
    struct TPagina;
    bool GerarSecao(TPagina &pagina, int secao);
    QWidget *CriarControle(const TConsulta &linha, QWidget *caixa, int codigo, bool &ok);
    QWidget *CriarCodificado(const TConsulta &linha, QWidget *caixa);
    QWidget *CriarDetalhe(const TConsulta &linha, QWidget *caixa);
    QWidget *CriarPorTipo(const TConsulta &linha, QWidget *caixa, bool &ok);
    void CriarRotulos(const TConsulta &linha, QWidget *caixa);
    void PreencherLista(QComboBox *lista, TConjuntoDados *origem, const QString &chave, const QString &mostra);
    void AtualizarHabilitados();
    void CampoAlterado(const QString &campo);
    void MenuAbas(const QPoint &posicao);
    void GerarSubDicionarios(int antes);
    void SubDicTabShow(int indice);
    TLigacaoCampos &LigacaoDe(TConjuntoDados *dados);

    TDicionario_Dados &FDicionario;
    QPointer<QTabWidget> FPaginasControle;
    std::vector<std::unique_ptr<TPagina>> FPaginas;
    QList<QPointer<QWidget>> FPaginasSubDic;
    QHash<TConjuntoDados *, TLigacaoCampos *> FLigacoes;
    bool FValidando = false;
    struct TItemLocalizar
    {
        QString Campo;
        QString Legenda;
        int Secao;
    };
    QList<TItemLocalizar> FItensLocalizar;
    QPointer<TLocalizarCampo> FLocalizar;
};
