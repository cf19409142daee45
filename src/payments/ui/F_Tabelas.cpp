/*
 * Maintains the entries of descriptive tables: the combo picks a table, the grid lists its entries
 * and a panel below edits one of them. TabelaAtual maps the combo's index to FCatalogo, and
 * TabelaMudou opens that table's entries without a filter. Typing goes through the base window's
 * record cycle, which calls IniciarInsercao or IniciarEdicao, then GravarRegistro and
 * RegistroGravado. FChaveAnterior carries the key from before the edit to the save, and
 * FChaveSalva carries the written key to the reread. ListaMudou ends each reread by telling the
 * cycle whether there are rows.
 */
#include "F_Tabelas.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This module keeps no competence of its own: its values are shown but
// never entered here.
constexpr bool ftab_CompetenciaEditavel = false;

QPushButton *ftab_Botao(QWidget *pai, const QString &texto, int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    ImgBotao(botao, imagem);
    return botao;
}

} // namespace

TF_Tabelas::TF_Tabelas(QWidget *pai)
    : TfrmCicloCadastro(QStringLiteral("Tabelas Descritivas"), pai), FTabelas(Info.Modulo)
{
    setObjectName(QStringLiteral("F_Tabelas"));
    AutoSaveGridSettings = false;
    resize(720, 520);

    cmbTabela = new QComboBox(this);
    cmbTabela->setObjectName(QStringLiteral("cmbTabela"));
    grdEntradas = new TGradeKolt(this);
    grdEntradas->setObjectName(QStringLiteral("grdEntradas"));
    grdEntradas->setModel(&FTabelas.Entradas());
    grdEntradas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEntradas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEntradas->setEditTriggers(QAbstractItemView::NoEditTriggers);

    pnlEdicao = new QWidget(this);
    edtChave = new QLineEdit(pnlEdicao);
    edtChave->setMaxLength(8);
    // Takes up to eight unaccented letters and digits. An empty key passes this pattern, so the
    // validator does not make the key mandatory.
    edtChave->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,8}")), edtChave));
    edtDescricao = new QLineEdit(pnlEdicao);
    edtDescricao->setMaxLength(60);
    rdbAtivaSim = new QRadioButton(QStringLiteral("Sim"), pnlEdicao);
    rdbAtivaNao = new QRadioButton(QStringLiteral("Não"), pnlEdicao);
    edtValor = new QDoubleSpinBox(pnlEdicao);
    edtValor->setDecimals(2);
    // QDoubleSpinBox stops at 99.99 by default and setValue clamps to the range, so without this a
    // stored 1500.00 would be shown as 99.99.
    edtValor->setRange(-9999999999.99, 9999999999.99);
    edtValor->setGroupSeparatorShown(true);
    edtValor->setLocale(LocaleBrasil());
    edtValor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto *ativa = new QHBoxLayout;
    ativa->addWidget(rdbAtivaSim);
    ativa->addWidget(rdbAtivaNao);
    ativa->addStretch();
    auto *campos = new QFormLayout(pnlEdicao);
    campos->addRow(QStringLiteral("Chave"), edtChave);
    campos->addRow(QStringLiteral("Descrição"), edtDescricao);
    campos->addRow(QStringLiteral("Ativa"), ativa);
    campos->addRow(QStringLiteral("Valor"), edtValor);

    btnNovo = ftab_Botao(this, QStringLiteral("&Novo"), 35);
    btnEditar = ftab_Botao(this, QStringLiteral("E&ditar"), 20);
    btnFiltrar = ftab_Botao(this, QStringLiteral("Fi&ltrar"), 25);
    btnImprimir = ftab_Botao(this, QStringLiteral("I&mprimir"), 32);
    btnSalvar = ftab_Botao(this, QStringLiteral("&Salvar"), 42);
    btnCancelar = ftab_Botao(this, QStringLiteral("&Cancelar"), 10);
    btnFechar = ftab_Botao(this, QStringLiteral("&Fechar"), 24);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btnNovo, btnEditar, btnSalvar, btnCancelar, btnFiltrar, btnImprimir})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *tabela = new QFormLayout;
    tabela->addRow(QStringLiteral("Tabela:"), cmbTabela);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tabela);
    layout->addWidget(grdEntradas, 1);
    layout->addWidget(pnlEdicao);
    layout->addLayout(botoes);

    Filtro.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(metaObject()->className());
    Filtro.SetMode(TConstrutorDeFiltro::moSQL);
    // The filter's result goes to FTabelas.AbrirEntradas, so the prefixes TD and TDV have to match
    // the names used in the query there.
    Filtro.AddCampos(QStringLiteral("TD.CHAVE"), QStringLiteral("Chave"), u'C', 8, 0, QString(), QStringLiteral("ecNormal"));
    Filtro.AddCampos(QStringLiteral("TD.DESCRICAO"), QStringLiteral("Descrição"), u'C', 60, 0, QString(), QStringLiteral("ecNormal"));
    Filtro.AddCampos(QStringLiteral("TD.ATIVA"), QStringLiteral("Ativa"), u'C', 1, 0, QStringLiteral("ATIVA"), QStringLiteral("ecNormal"));
    // Pairs the words Sim and Não with the codes S and N; IniciarEdicao tests the stored field
    // against the same S.
    Filtro.AddTabela(QStringLiteral("ATIVA"), QStringLiteral("Sim"), u'C', QStringLiteral("S"));
    Filtro.AddTabela(QStringLiteral("ATIVA"), QStringLiteral("Não"), u'C', QStringLiteral("N"));
    Filtro.AddCampos(QStringLiteral("TDV.VALOR"), QStringLiteral("Valor"), u'N', 10, 2, QString(), QStringLiteral("ecNormal"));

    // Both rights are read before LigarCiclo, which passes FPodeEditar to the cycle; later it
    // would hand over the field's earlier value.
    FPodeEditar = Acessos().Conferir(QStringLiteral("KOLT_GERE_TABEL"));
    FPodeValor = Acessos().Conferir(QStringLiteral("KOLT_VALO_TABEL"));
    LigarCiclo();

    // Connected before the combo has items, which is why FormShow blocks its signals while filling
    // it.
    connect(cmbTabela, &QComboBox::currentIndexChanged, this, &TF_Tabelas::TabelaMudou);
    connect(btnFiltrar, &QPushButton::clicked, this, &TF_Tabelas::btnFiltrarClick);
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            // Read at the time of the click, so the title names the table then chosen; with none
            // chosen the description is left blank.
            const TTabelaDescritiva *tabela = TabelaAtual();
            PrintCxGrid(*grdEntradas,
                        QStringLiteral("Tabela descritiva: %1 - %2 %3").arg(tabela ? tabela->Descricao : QString(), Info.Modulo, QString()),
                        Filtro.LinhaApres, true, 0, 0);
        });
    });
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
}

TF_Tabelas::~TF_Tabelas() = default;

void TF_Tabelas::FormShow()
{
    TfrmCicloCadastro::FormShow();
    // Set only when the version check refuses. Another failure, such as in reading the catalogue,
    // leaves the window open.
    bool fechar = false;
    ExecutarAcao(this, [&] {
        try {
            TTabelasDescritivas::ExigirVersao();
        } catch (const ERecusa &) {
            fechar = true;
            // Thrown on so that ExecutarAcao can tell the clerk the reason; the flag carries the
            // outcome past it.
            throw;
        }
        FCatalogo = FTabelas.Catalogo();
        // A combo box selects its first item when it is added and signals the change, which would
        // run TabelaMudou before the catalogue is fully loaded. The direct call at the end of this
        // method opens the entries once instead.
        const QSignalBlocker quieto(cmbTabela);
        for (const TTabelaDescritiva &tabela : FCatalogo)
            cmbTabela->addItem(tabela.Descricao, tabela.Id);
        cmbTabela->setCurrentIndex(FCatalogo.isEmpty() ? -1 : 0);
    });
    if (fechar) {
        // Closing waits for the event loop, so the window is not closed from within its own show
        // handling.
        QTimer::singleShot(0, this, &TF_Padrao::FecharJanela);
        return;
    }
    TabelaMudou();
}

// Works because the combo is filled in FCatalogo's order and is not sorted. The pointer leads into
// FCatalogo and lasts only until that list is changed; with nothing chosen the index is -1 and the
// result null.
const TTabelaDescritiva *TF_Tabelas::TabelaAtual() const
{
    const int indice = cmbTabela->currentIndex();
    return indice >= 0 && indice < FCatalogo.size() ? &FCatalogo.at(indice) : nullptr;
}

void TF_Tabelas::TabelaMudou()
{
    ExecutarAcao(this, [this] {
        const TTabelaDescritiva *tabela = TabelaAtual();
        // A filter made for the previous table does not carry over: it is cleared, the button gets
        // its no-filter image and the entries are opened without a condition.
        Filtro.LimpaFiltro();
        ImgBotao(btnFiltrar, 25);
        if (tabela)
            FTabelas.AbrirEntradas(tabela->Id);
        // Tables differ in whether they keep values, so the column is shown or hidden again at
        // each change.
        grdEntradas->setColumnHidden(grdEntradas->IndiceColuna(QStringLiteral("VALOR")), !tabela || !tabela->PossuiValor);
    });
    ListaMudou();
}

// Values are entered only where the table keeps them, by a user holding
// the right, in a module that lets values be edited (this one never does).
bool TF_Tabelas::ValorHabilitado() const
{
    const TTabelaDescritiva *tabela = TabelaAtual();
    return tabela && tabela->PossuiValor && FPodeValor && ftab_CompetenciaEditavel;
}

// The entry being typed follows the register's record cycle: new and
// edit fill the fields, save writes the entry and reads the list again.
// New and the filter need a table chosen.
void TF_Tabelas::LigarCiclo()
{
    TituloAcoes = QStringLiteral("Salvar Tabela");
    IconeAcoes = IDialogos::TIcone::Aviso;
    Ciclo().DefinirGerencia(FPodeEditar);
    // Only the rule for Novo is replaced, to add the chosen table; Editar, Salvar, Cancelar and
    // Imprimir keep the cycle's own rules.
    Ciclo().DefinirAcao(TAcaoCadastro::Novo, [this](const TSituacaoCadastro &s) {
        return s.Navegando() && s.Gerencia && TabelaAtual() != nullptr;
    });
    Ciclo().DefinirAcao(QStringLiteral("Filtrar"),
                        [this](const TSituacaoCadastro &s) { return s.Navegando() && TabelaAtual() != nullptr; });
    LigarBotao(btnNovo, TAcaoCadastro::Novo);
    LigarBotao(btnEditar, TAcaoCadastro::Editar);
    LigarBotao(btnSalvar, TAcaoCadastro::Salvar);
    LigarBotao(btnCancelar, TAcaoCadastro::Cancelar);
    LigarBotao(btnFiltrar, QStringLiteral("Filtrar"));
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir);
}

void TF_Tabelas::IniciarInsercao()
{
    // With no previous key, Salvar receives an empty one; a key left from an earlier edit would be
    // passed along with the new entry.
    FChaveAnterior.clear();
    edtChave->clear();
    edtDescricao->clear();
    rdbAtivaSim->setChecked(true);
    edtValor->setValue(0);
    edtChave->setFocus();
}

void TF_Tabelas::IniciarEdicao()
{
    const TConjuntoDados &entradas = FTabelas.Entradas();
    // Kept apart from the field because the key itself can be retyped: when A1 is changed to A2,
    // Salvar gets A2 in the entry and A1 as the previous key.
    FChaveAnterior = entradas.Valor(QStringLiteral("CHAVE")).toString();
    edtChave->setText(FChaveAnterior);
    edtDescricao->setText(entradas.Valor(QStringLiteral("DESCRICAO")).toString());
    // Only S, with blanks around it dropped, counts as active; an empty field or a lower-case s
    // shows Não.
    const bool ativa = entradas.Valor(QStringLiteral("ATIVA")).toString().trimmed() == QLatin1String("S");
    rdbAtivaSim->setChecked(ativa);
    rdbAtivaNao->setChecked(!ativa);
    // An entry without a value reads as 0 here, so the field alone does not tell a missing value
    // from zero.
    edtValor->setValue(entradas.Valor(QStringLiteral("VALOR")).toDouble());
    edtChave->setFocus();
}

void TF_Tabelas::GravarRegistro(TOperacao)
{
    // Needs a chosen table: the rule for Novo asks for one, and EstadoMudou locks the combo while
    // an entry is typed.
    const TTabelaDescritiva *tabela = TabelaAtual();
    // An empty optional says that no value was entered, which 0 could not say. ValorHabilitado is
    // false throughout this module, so the save passes the empty optional even when the field
    // shows a number.
    const TEntradaDescritiva entrada{edtChave->text(), edtDescricao->text(), rdbAtivaSim->isChecked(),
                                     ValorHabilitado() ? std::optional<double>(edtValor->value()) : std::nullopt};
    try {
        FTabelas.Salvar(tabela->Id, entrada, FChaveAnterior);
    } catch (const ERecusa &) {
        // The clerk goes back to the key, then the boundary shows why.
        edtChave->setFocus();
        throw;
    }
    // Reached only after a successful save. Trimmed so that RegistroGravado searches for the key
    // without surrounding blanks.
    FChaveSalva = entrada.Chave.trimmed();
}

void TF_Tabelas::RegistroGravado()
{
    ExecutarAcao(this, [this] {
        // The filter in force is applied again, so an entry that no longer meets it is missing
        // from the list even though it was saved.
        FTabelas.AbrirEntradas(TabelaAtual()->Id, Filtro.Resultado);
        FTabelas.Entradas().Localizar(QStringLiteral("CHAVE"), FChaveSalva);
    });
    ListaMudou();
}

void TF_Tabelas::ListaMudou()
{
    // A set that was never opened counts as empty, which covers a window with no table chosen.
    Ciclo().DefinirListaVazia(!FTabelas.Entradas().Ativo() || FTabelas.Entradas().rowCount() == 0);
    // The description column is as wide as its title and its longest text.
    const int descricao = grdEntradas->IndiceColuna(QStringLiteral("DESCRICAO"));
    // The column only grows: at 200 pixels, contents needing 150 leave it at 200 and contents
    // needing 260 widen it to 260. A width the clerk enlarged is therefore kept.
    if (descricao >= 0) {
        const int antes = grdEntradas->columnWidth(descricao);
        grdEntradas->resizeColumnToContents(descricao);
        grdEntradas->setColumnWidth(descricao, std::max(antes, grdEntradas->columnWidth(descricao)));
    }
    AtualizarBotoes();
}

// What the cycle's rules do not draw: the edit panel, the table and the
// list locked while an entry is typed.
void TF_Tabelas::EstadoMudou()
{
    const bool navegando = Ciclo().Navegando();
    pnlEdicao->setVisible(!navegando);
    // GravarRegistro asks TabelaAtual for the table at save time, so changing the combo while
    // typing would send the entry to another table.
    cmbTabela->setEnabled(navegando);
    grdEntradas->setEnabled(navegando);
    const TTabelaDescritiva *tabela = TabelaAtual();
    // Visible wherever the table keeps values, but enabled by the stricter ValorHabilitado, so
    // here the number can be read and not typed.
    edtValor->setVisible(tabela && tabela->PossuiValor);
    edtValor->setEnabled(ValorHabilitado());
}

void TF_Tabelas::btnNovoClick()
{
    CicloNovo();
}

void TF_Tabelas::btnEditarClick()
{
    CicloEditar();
}

bool TF_Tabelas::btnSalvarClick()
{
    return CicloSalvar();
}

void TF_Tabelas::btnCancelarClick()
{
    CicloCancelar();
}

void TF_Tabelas::btnFiltrarClick()
{
    const TTabelaDescritiva *tabela = TabelaAtual();
    if (!tabela)
        return;
    ExecutarAcao(this, [&] {
        Filtro.Executar();
        try {
            FTabelas.AbrirEntradas(tabela->Id, Filtro.Resultado);
        } catch (const ERecusa &) {
            // A refused filter is dropped; otherwise the button would show it as in force and
            // RegistroGravado would use it again at the next reread.
            Filtro.LimpaFiltro();
            throw;
        }
    }, QString(), IDialogos::TIcone::Erro);
    // Runs after success and failure alike, so the image follows what is left in the filter: 25
    // when blank, 26 otherwise.
    ImgBotao(btnFiltrar, Filtro.Resultado.trimmed().isEmpty() ? 25 : 26);
    ListaMudou();
}

#include "moc_F_Tabelas.cpp"
