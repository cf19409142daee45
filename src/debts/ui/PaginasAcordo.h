#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QAction;
class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TCicloCadastro;
class TConjuntoDados;
class TFrame_GuiasQuitacao;
class TGradeKolt;

// The widgets of the agreements pages that the register's agreements tab
// and the execution screen's agreements frame share: the six pages, the
// button bar drawn from the maintenance cycle, the responsible person's
// page, and the grid's hidden columns and money texts. Each window keeps
// its own rules, actions and extras; the controls live in the window.

// The six pages in a tab widget: the agreements (named by the caller), the
// carnê's composition, the postings, the occurrences, the payoff guides and
// the responsible person. The pages are empty for the window to fill.
struct TPaginasAcordo
{
    QTabWidget *Paginas = nullptr;
    QWidget *Acordos = nullptr;
    QWidget *Composicao = nullptr;
    QWidget *Baixas = nullptr;
    QWidget *Processos = nullptr;
    TFrame_GuiasQuitacao *Guias = nullptr;
    QWidget *Responsavel = nullptr;
};
// Adds the tab widget to layout, stretched.
TPaginasAcordo MontarPaginasAcordo(QWidget *pai, QBoxLayout *layout, const QString &tituloAcordos);

// The agreement bar (new agreement, redo, cancel or reactivate, print, the
// actions menu with the payoff guide), then the instalment maintenance
// (post, edit, save, cancel). Windows add their own menu entries and
// widgets; the buttons' handlers are the window's.
struct TBarraAcordo
{
    QWidget *Painel = nullptr;
    QHBoxLayout *Layout = nullptr;
    QPushButton *Novo = nullptr;
    QPushButton *Refazer = nullptr;
    QPushButton *CancelarAcordo = nullptr;
    QPushButton *Imprimir = nullptr;
    QToolButton *Acoes = nullptr;
    QMenu *Menu = nullptr;
    QAction *GeraGuia = nullptr;
    QPushButton *Baixar = nullptr;
    QPushButton *Editar = nullptr;
    QPushButton *Salvar = nullptr;
    QPushButton *Cancelar = nullptr;
};
TBarraAcordo MontarBarraAcordo(QWidget *pai);

// The bar's buttons from the maintenance cycle's rules, under the action
// names the two windows share; "&Baixar" reads "&Reativar" over an
// annulled instalment. The carnê button's caption is the window's.
void DesenharBarraAcordo(const TBarraAcordo &barra, const TCicloCadastro &ciclo, int statusParcela);

// The responsible person's page: read-only fields and the button that
// changes the person.
struct TCamposResponsavelAcordo
{
    static constexpr int Quantidade = 11;
    QLineEdit *Campos[Quantidade] = {};
    QPushButton *Editar = nullptr;
};
// The fields' names, in order: NOME, DOCUMENTO, RG, ENDERECO, NUMERO,
// BAIRRO, MUNICIPIO, UF, CEP, TELEFONE, EMAIL (each field is "edt" + name).
const QStringList &NomesResponsavelAcordo();
TCamposResponsavelAcordo MontarResponsavelAcordo(QWidget *pagina);
// Shows the person (masked documents), or nothing for no person.
void MostrarResponsavelAcordo(const TCamposResponsavelAcordo &campos, int pessoa);
// The clerk's confirmation before the responsible person changes.
bool ConfirmarTrocaResponsavelAcordo();

// The columns of the agreements search the grid does not show: keys,
// flags and what the groups say.
const QStringList &ColunasOcultasAcordo();

// The agreements grid shows the due and payment dates of carnes (the
// search's carnê query) without their time.
void DatasSemHoraAcordo(TGradeKolt &grade, TConjuntoDados &carnes);

// Money typed in a field ("1.234,56" or "1234.56") and money shown.
double ValorDigitadoAcordo(const QString &texto);
QString TextoValorAcordo(double valor);

// Leaves a group of status choices with none chosen.
void DesmarcarEscolhas(std::initializer_list<QRadioButton *> escolhas);
