/*
 * Checks the items of an execution batch, shows what was found in a grid with the persons under
 * each item, and lets the clerk correct fractions or remove items and persons. The result of the
 * last run, FFim, is the state everything shares: Criticar() fills it, the correction and removal
 * methods change it, and MostrarLista() rebuilds the visible list from it. Each visible row keeps
 * its index in FFim.Linhas, which is how cell colours and corrections find their data again. The
 * person rows take their names from a query and their findings from FFim.Pessoas. Entrar() must
 * come before a run, since it supplies the batch, its item count and the pre-filing permission.
 */
#include "frmExecucaoCritica.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "CheckColuna.h"
#include "ControleProgresso.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "Parametros.h"
#include "cxProgressControl.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace frm_execucao_critica {

const QString Titulo = QStringLiteral("Criticar Inscrições");
const QString TituloRemocao = QStringLiteral("Remover Inscrições do Lote");

// The persons of an item as the detail of its row: the persons the last
// run recorded for the item, those the list shows (PESSOAS: ",id,id," in
// the order the party query gave them; 0 stands for an item without any
// person), in that order. What the check found of each comes from the
// window's list.
const QString SQLPessoas = QStringLiteral(
    "select I.ID_LOTE_ITENS, coalesce(C.ID_PESSOA, 0) as ID_PESSOA, P.NOME_RAZAO from ZEQ_LOTE_INSCRICOES I "
    "left join ZEQ_CRITICA_PESSOA C on (C.ID_LOTE_ITENS = I.ID_LOTE_ITENS) "
    "left join ROJ_PESSOA P on (P.ID_PESSOA = C.ID_PESSOA) where I.ID_LOTE_ITENS = :ID_LOTE_ITENS and "
    "position(',' || cast(coalesce(C.ID_PESSOA, 0) as varchar(12)) || ',' in cast(:PESSOAS as varchar(4000))) > 0 "
    "order by position(',' || cast(coalesce(C.ID_PESSOA, 0) as varchar(12)) || ',' in cast(:PESSOAS as varchar(4000)))");

// Three pairs of background and text: the first for a check that found a problem, the second for
// one that did not, the third for a warning.
const QColor FundoCritica(0xF9, 0xDB, 0xBF);
const QColor TextoCritica(0xAE, 0x2C, 0x00);
const QColor FundoCorreto(0xD8, 0xE7, 0xF5);
const QColor TextoCorreto(0x2C, 0x6D, 0xA9);
const QColor FundoAviso(0xFF, 0xFF, 0x88);
const QColor TextoAviso(136, 136, 0);

QPushButton *Botao(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

QCheckBox *Marca(const QString &texto, const char *nome, QWidget *pai)
{
    auto *marca = new QCheckBox(texto, pai);
    marca->setObjectName(QString::fromLatin1(nome));
    return marca;
}

QLabel *Contador(const char *nome, QWidget *pai)
{
    auto *rotulo = new QLabel(QStringLiteral("0"), pai);
    rotulo->setObjectName(QString::fromLatin1(nome));
    rotulo->setMinimumWidth(40);
    return rotulo;
}

QString TextoFracao(const QVariant &valor)
{
    // A null fraction stays blank instead of reading as zero. Ten decimals are always written,
    // with a decimal comma: 0.5 becomes "0,5000000000".
    return valor.isNull() ? QString() : QString::number(valor.toDouble(), 'f', 10).replace(u'.', u',');
}

QString Hora(const QDateTime &momento)
{
    return momento.time().toString(QStringLiteral("hh:mm:ss"));
}

// The window's bar and "Registro Atual:", stopped by "Interromper" after
// the item under way.
class TProgressoCritica : public IControleProgresso
{
public:
    // The stop flag is held by reference, not copied, so a click on "Interromper" during the run
    // is seen at the next call of ParadaSolicitada(). The bar, the label and the flag must
    // therefore outlive this object; the window owns them and the object lives only inside
    // Criticar().
    TProgressoCritica(TcxProgressControl &barra, QLabel *atual, const bool &parar)
        : FBarra(barra), FAtual(atual), FParar(parar)
    {
    }
    void InitProgress(int maximo, const QString &texto, bool tempos) override
    {
        FFeitos = 0;
        FAtual->setText(QStringLiteral("0"));
        FBarra.InitProgress(maximo, texto, tempos);
    }
    void UpdateProgress(const QString &texto) override
    {
        // Counts up before writing, so the first finished item shows 1. The count restarts at each
        // InitProgress().
        FAtual->setText(QString::number(++FFeitos));
        FBarra.UpdateProgress(texto);
    }
    void EndProgress() override { FBarra.EndProgress(); }
    bool ParadaSolicitada() const override { return FParar; }

private:
    TcxProgressControl &FBarra;
    QLabel *FAtual;
    const bool &FParar;
    int FFeitos = 0;
};

// The critique grid: only "Selecionar" is ticked by the clerk; the rest is
// what the run found.
class TGradeCritica : public TGradeKolt
{
public:
    using TGradeKolt::TGradeKolt;

protected:
    bool edit(const QModelIndex &indice, EditTrigger gatilho, QEvent *evento) override
    {
        // The column is recognised by its field name, so moving columns does not change which one
        // is editable. Returning false tells Qt's view that no editing began, and a double click
        // then goes on to emit activated, which the person rows depend on.
        if (NomeColuna(indice.column()).compare(QLatin1String("Excluir"), Qt::CaseInsensitive) != 0)
            return false;
        return TGradeKolt::edit(indice, gatilho, evento);
    }
};

} // namespace frm_execucao_critica

TfrmExecucaoCritica::TfrmExecucaoCritica(QWidget *pai)
    : QWidget(pai), FLista(QStringLiteral("Critica")), FPessoas(QStringLiteral("PessoasCritica"))
{
    setObjectName(QStringLiteral("frmExecucaoCritica"));
    // The fields must exist before the grid receives the model and before the column index of
    // "Excluir" is looked up below.
    MontarListas();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GrupoCritica());
    grdCritica = new frm_execucao_critica::TGradeCritica(this);
    grdCritica->setObjectName(QStringLiteral("grdCritica"));
    grdCritica->setModel(&FLista);
    grdCritica->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCritica->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdCritica->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdCritica->DefinirEstiloColuna(QStringLiteral("Excluir"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    // The two master fields have the names of the parameters in SQLPessoas, so each item row
    // supplies its own number and its own list of persons to the detail query.
    grdCritica->DefinirDetalhe(&FPessoas, QStringLiteral("ID_LOTE_ITENS;PESSOAS"),
                               {QStringLiteral("ID_PESSOA"), QStringLiteral("NOME_RAZAO"), QStringLiteral("DS_CRITICA"),
                                QStringLiteral("BLOQUEADO"), QStringLiteral("REMOVIDO"), QStringLiteral("TP_PESSOA")});
    ckSelecionarTodos = new QCheckBox(grdCritica);
    ckSelecionarTodos->setObjectName(QStringLiteral("ckSelecionarTodos"));
    ReposicionarCheckColuna(ckSelecionarTodos, grdCritica, FLista.IndiceCampo(QStringLiteral("Excluir")));
    layout->addWidget(grdCritica, 1);
    layout->addWidget(Botoes());

    // The cells of each check by what the check found.
    const auto regra = [this](bool TResultadoCritica::*achado) {
        // The pointer to member chooses which finding this rule tests, so one lambda serves all
        // the checks. True means a problem and gives the fault colours, false the correct ones; a
        // row that leads to no line of the run keeps the default style.
        return [this, achado](int linha) {
            const TLinhaCritica *l = LinhaDa(linha);
            if (!l)
                return TEstiloCelula{};
            return l->Resultado.*achado ? TEstiloCelula{frm_execucao_critica::FundoCritica, frm_execucao_critica::TextoCritica}
                                        : TEstiloCelula{frm_execucao_critica::FundoCorreto, frm_execucao_critica::TextoCorreto};
        };
    };
    grdCritica->DefinirRegraCelula(QStringLiteral("VALOR"), regra(&TResultadoCritica::Valor));
    // The document check has a single finding for both numbers, so the CPF and CNPJ cells always
    // change colour together. The two fraction columns below share theirs in the same way.
    grdCritica->DefinirRegraCelula(QStringLiteral("CPF"), regra(&TResultadoCritica::CpfCnpj));
    grdCritica->DefinirRegraCelula(QStringLiteral("CNPJ"), regra(&TResultadoCritica::CpfCnpj));
    grdCritica->DefinirRegraCelula(QStringLiteral("ENDERECO"), regra(&TResultadoCritica::EnderecoEntrega));
    grdCritica->DefinirRegraCelula(QStringLiteral("IMOVEL"), regra(&TResultadoCritica::EnderecoImovel));
    grdCritica->DefinirRegraCelula(QStringLiteral("SITUACAO"), regra(&TResultadoCritica::Situacao));
    grdCritica->DefinirRegraCelula(QStringLiteral("FRACAO"), regra(&TResultadoCritica::Fracao));
    grdCritica->DefinirRegraCelula(QStringLiteral("FRAC_COR"), regra(&TResultadoCritica::Fracao));
    const auto contribuinte = regra(&TResultadoCritica::Contribuinte);
    grdCritica->DefinirRegraCelula(QStringLiteral("CONTRIBUINTE"), [this, contribuinte](int linha) {
        const TLinhaCritica *l = LinhaDa(linha);
        // When the parameter read in Criticar() allows special characters in names, a name
        // containing them gets the warning colours, and this takes precedence over the ordinary
        // finding. Without that permission the cell follows the contributor check like the other
        // columns.
        if (l && l->Resultado.CaracteresInvalidos && FNomesLivres)
            return TEstiloCelula{frm_execucao_critica::FundoAviso, frm_execucao_critica::TextoAviso};
        return contribuinte(linha);
    });

    auto *marcarTodos = new QAction(QStringLiteral("Marcar Todos"), grdCritica);
    auto *desmarcarTodas = new QAction(QStringLiteral("Desmarcar Todas"), grdCritica);
    auto *marcarSelecionadas = new QAction(QStringLiteral("Marcar Selecionadas"), grdCritica);
    auto *desmarcarSelecionadas = new QAction(QStringLiteral("Desmarcar Selecionadas"), grdCritica);
    grdCritica->addActions({marcarTodos, desmarcarTodas, marcarSelecionadas, desmarcarSelecionadas});
    grdCritica->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The first argument chooses between every row and the selected ones, the second is the value
    // of the tick.
    connect(marcarTodos, &QAction::triggered, this, [this] { Marcar(true, true); });
    connect(desmarcarTodas, &QAction::triggered, this, [this] { Marcar(true, false); });
    connect(marcarSelecionadas, &QAction::triggered, this, [this] { Marcar(false, true); });
    connect(desmarcarSelecionadas, &QAction::triggered, this, [this] { Marcar(false, false); });
    // Connected to clicked and not to toggled: MostrarLista() clears this box from code, and that
    // must not clear the ticks it has just restored.
    connect(ckSelecionarTodos, &QCheckBox::clicked, this, [this](bool marcada) { Marcar(true, marcada); });
    // A click on a person's "Remover Pessoa" box, or a double click or
    // Enter on the person's row, turns it over (the grid activates a row it
    // does not edit either way).
    connect(grdCritica, &QAbstractItemView::activated, this, [this](const QModelIndex &indice) {
        // LinhaDoDetalhe() is negative for an item row, so activating an item does nothing here.
        if (grdCritica->LinhaDoDetalhe(indice.row()) >= 0)
            ExecutarAcao(this, [this, indice] { PessoaAtivada(indice.row()); });
    });
    connect(grdCritica, &TGradeKolt::MarcacaoDetalhe, this, [this](int linha, const QString &campo) {
        // "BLOQUEADO" is drawn as a tick box too, so the field has to be tested; only the removal
        // box reacts to a click.
        if (campo == QStringLiteral("REMOVIDO"))
            ExecutarAcao(this, [this, linha] { PessoaAtivada(linha); });
    });
    // The persons' rows: "Motivo da Crítica" by what was found of the
    // person, the blocked and removal marks as tick boxes (greyed where the
    // clerk cannot turn them).
    grdCritica->DefinirRegraDetalhe(QStringLiteral("DS_CRITICA"), [this](int linha) {
        using namespace frm_execucao_critica;
        TGradeKolt::TCelulaDetalhe celula;
        // Cor 2 is shown as a problem, 1 as a warning and any other value as correct. A row whose
        // person is not found in the run's result keeps the default style.
        if (const TPessoaCritica *p = PessoaDaLinha(linha))
            celula.Estilo = p->Cor == 2   ? TEstiloCelula{FundoCritica, TextoCritica}
                            : p->Cor == 1 ? TEstiloCelula{FundoAviso, TextoAviso}
                                          : TEstiloCelula{FundoCorreto, TextoCorreto};
        return celula;
    });
    grdCritica->DefinirRegraDetalhe(QStringLiteral("BLOQUEADO"), [](int) {
        TGradeKolt::TCelulaDetalhe celula;
        celula.Marcacao = celula.Esmaecida = true;
        return celula;
    });
    grdCritica->DefinirRegraDetalhe(QStringLiteral("REMOVIDO"), [this](int linha) {
        TGradeKolt::TCelulaDetalhe celula;
        celula.Marcacao = true;
        const TPessoaCritica *p = PessoaDaLinha(linha);
        // Greyed for a blocked person, and also when the row leads to no person of the run.
        celula.Esmaecida = !p || p->Bloqueado;
        return celula;
    });

    // Both lines depend on the widgets made above: the progress control wraps the bar from
    // GrupoCritica(), and Executando() touches controls from both panels and the grid.
    FBarra = std::make_unique<TcxProgressControl>(pbProgresso);
    Executando(false);
}

TfrmExecucaoCritica::~TfrmExecucaoCritica() = default;

void TfrmExecucaoCritica::MontarListas()
{
    const auto campo = [](const char *nome, QMetaType::Type tipo, const char *rotulo, bool visivel, int largura) {
        return NovoCampo(QString::fromLatin1(nome), tipo, QString::fromUtf8(rotulo), visivel, 0, largura);
    };
    // The column shown as "Selecionar" is the field "Excluir"; rules, ticks and removal all use
    // the field name.
    FLista.AdicionarCampo(campo("Excluir", QMetaType::Bool, "Selecionar", true, 13));
    FLista.AdicionarCampo(campo("ID_LOTE_ITENS", QMetaType::Int, "Item", false, 0));
    FLista.AdicionarCampo(campo("REFERENCIAL", QMetaType::Int, "Ref. Dívida", false, 0));
    FLista.AdicionarCampo(campo("INSCRICAO", QMetaType::QString, "Inscrição", true, 14));
    FLista.AdicionarCampo(campo("IDA", QMetaType::QString, "IDA", true, 10));
    FLista.AdicionarCampo(campo("ANO", QMetaType::QString, "Ano", true, 5));
    TCampo valor = campo("VALOR", QMetaType::Double, "Valor da Dívida", true, 12);
    valor.FormatoExibicao = QStringLiteral(",0.00");
    FLista.AdicionarCampo(valor);
    for (const auto &[nome, rotulo] : {std::pair{"FRACAO", "Fração Paga"}, std::pair{"FRAC_COR", "Fração Correta"}}) {
        TCampo fracao = campo(nome, QMetaType::Double, rotulo, true, 13);
        fracao.TextoExibicao = frm_execucao_critica::TextoFracao;
        FLista.AdicionarCampo(fracao);
    }
    FLista.AdicionarCampo(campo("CONTRIBUINTE", QMetaType::QString, "Contribuinte", true, 28));
    FLista.AdicionarCampo(campo("CPF", QMetaType::QString, "CPF", true, 14));
    FLista.AdicionarCampo(campo("CNPJ", QMetaType::QString, "CNPJ", true, 16));
    FLista.AdicionarCampo(campo("ENDERECO", QMetaType::QString, "Endereço de Entrega", true, 18));
    FLista.AdicionarCampo(campo("IMOVEL", QMetaType::QString, "Endereço do Imóvel", true, 18));
    FLista.AdicionarCampo(campo("SITUACAO", QMetaType::QString, "Situação da Dívida", true, 26));
    // Hidden, but needed by the detail query: it carries the numbers of the persons to show under
    // the item.
    FLista.AdicionarCampo(campo("PESSOAS", QMetaType::QString, "Pessoas", false, 0));
    // Hidden index into FFim.Linhas, read back by LinhaDa().
    FLista.AdicionarCampo(campo("LINHA", QMetaType::Int, "Linha", false, 0));
    FLista.CriarDados();

    // The detail: what the run found of each person, from the window's list.
    const auto pessoa = [this](const TConjuntoDados &dados) -> const TPessoaCritica * {
        // Finds the finding by item and person together, because the same person may appear under
        // several items. The search reads FFim at the moment a field is calculated, so it sees the
        // current marks; the pointer is for immediate use, since a new run replaces the list.
        const int item = dados.Valor(QStringLiteral("ID_LOTE_ITENS")).toInt();
        const int id = dados.Valor(QStringLiteral("ID_PESSOA")).toInt();
        for (const TPessoaCritica &p : std::as_const(FFim.Pessoas))
            if (p.Item == item && p.IdPessoa == id)
                return &p;
        return nullptr;
    };
    const auto simNao = [](const QVariant &v) { return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não"); };
    // The query supplies only the item, the person number and the name. The remaining fields are
    // calculated from the run's result, so marks that exist only in memory can be shown without
    // being written to the database.
    FPessoas.DefinirSQL(frm_execucao_critica::SQLPessoas);
    FPessoas.AdicionarCampo(NovoCampo(QStringLiteral("ID_LOTE_ITENS"), QMetaType::Int, QStringLiteral("Item"), false));
    FPessoas.AdicionarCampo(NovoCampo(QStringLiteral("ID_PESSOA"), QMetaType::Int, QStringLiteral("ID Pessoa"), true, 0, 9));
    FPessoas.AdicionarCampo(
        NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Nome / Razão Social"), true, 100, 30));
    TCampo motivo = NovoCampo(QStringLiteral("DS_CRITICA"), QMetaType::QString, QStringLiteral("Motivo da Crítica"), true,
                              2000, 50);
    // A person missing from the result gives a null reason here, while the calculated fields below
    // fall back to false or to type 0.
    motivo.Calculo = [pessoa](const TConjuntoDados &d) { const TPessoaCritica *p = pessoa(d); return p ? QVariant(p->DsCritica) : QVariant(); };
    FPessoas.AdicionarCampo(motivo);
    TCampo bloqueado = NovoCampo(QStringLiteral("BLOQUEADO"), QMetaType::Bool, QStringLiteral("Bloqueado"), true, 0, 9);
    bloqueado.Calculo = [pessoa](const TConjuntoDados &d) { const TPessoaCritica *p = pessoa(d); return p && p->Bloqueado; };
    bloqueado.TextoExibicao = simNao;
    FPessoas.AdicionarCampo(bloqueado);
    TCampo removido = NovoCampo(QStringLiteral("REMOVIDO"), QMetaType::Bool, QStringLiteral("Remover Pessoa"), true, 0, 13);
    removido.Calculo = [pessoa](const TConjuntoDados &d) { const TPessoaCritica *p = pessoa(d); return p && p->Removido; };
    removido.TextoExibicao = simNao;
    FPessoas.AdicionarCampo(removido);
    TCampo tipo = NovoCampo(QStringLiteral("TP_PESSOA"), QMetaType::Int, QStringLiteral("Tipo"), true, 0, 10);
    tipo.Calculo = [pessoa](const TConjuntoDados &d) { const TPessoaCritica *p = pessoa(d); return p ? p->TpPessoa : 0; };
    // Type 0 is the main person, any other number an interested party.
    tipo.TextoExibicao = [](const QVariant &v) { return v.toInt() == 0 ? QStringLiteral("Principal") : QStringLiteral("Interessado"); };
    FPessoas.AdicionarCampo(tipo);
}

QWidget *TfrmExecucaoCritica::GrupoCritica()
{
    using namespace frm_execucao_critica;
    auto *grupo = new QGroupBox(QStringLiteral(" Crítica "), this);
    // Ticked and locked: the fraction check is not optional, and Checagens() hands over no choice
    // for it.
    ckFracao = Marca(QStringLiteral("Fração Paga"), "ckFracao", grupo);
    ckFracao->setChecked(true);
    ckFracao->setEnabled(false);
    ckEnderecoEntrega = Marca(QStringLiteral("Endereço de Entrega"), "ckEnderecoEntrega", grupo);
    ckEnderecoImovel = Marca(QStringLiteral("Endereço do Imóvel / Mobiliário"), "ckEnderecoImovel", grupo);
    ckCpfCnpj = Marca(QStringLiteral("C.P.F. / C.N.P.J."), "ckCpfCnpj", grupo);
    ckContribuinte = Marca(QStringLiteral("Contribuinte"), "ckContribuinte", grupo);
    ckSituacao = Marca(QStringLiteral("Situação da Dívida"), "ckSituacao", grupo);
    ckPartes = Marca(QStringLiteral("Demais Interessados"), "ckPartes", grupo);
    ckSomente = Marca(QStringLiteral("Somente criticar os registros sem critica e os com problemas (criticados anteriormente)."),
                      "ckSomente", grupo);
    ckSomente->setChecked(true);
    lbFracao = Contador("lbFracao", grupo);
    lbEnderecoEntrega = Contador("lbEnderecoEntrega", grupo);
    lbEnderecoImovel = Contador("lbEnderecoImovel", grupo);
    lbCpfCnpj = Contador("lbCpfCnpj", grupo);
    lbContribuinte = Contador("lbContribuinte", grupo);
    lbSituacao = Contador("lbSituacao", grupo);
    lbPartes = Contador("lbPartes", grupo);
    lbTotal = Contador("lbTotal", grupo);
    lbAtual = Contador("lbAtual", grupo);
    lbPendencias = Contador("lbPendencias", grupo);
    pbProgresso = new QProgressBar(grupo);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setValue(0);

    auto *checagens = new QGridLayout;
    const QList<std::pair<QCheckBox *, QLabel *>> pares{
        {ckFracao, lbFracao},   {ckEnderecoEntrega, lbEnderecoEntrega}, {ckEnderecoImovel, lbEnderecoImovel},
        {ckCpfCnpj, lbCpfCnpj}, {ckContribuinte, lbContribuinte},       {ckSituacao, lbSituacao},
        {ckPartes, lbPartes},
    };
    for (qsizetype i = 0; i < pares.size(); ++i) {
        // Four checks to a column, each with its counter to the right. For example, ckSituacao has
        // i = 5: row 5 % 4 = 1, column 5 / 4 * 2 = 2, and its counter goes into column 3.
        const int linha = int(i % 4);
        const int coluna = int(i / 4) * 2;
        checagens->addWidget(pares.at(i).first, linha, coluna);
        checagens->addWidget(pares.at(i).second, linha, coluna + 1);
    }
    auto *totais = new QGridLayout;
    totais->addWidget(new QLabel(QStringLiteral("Total de Registros:"), grupo), 0, 0);
    totais->addWidget(lbTotal, 0, 1);
    totais->addWidget(new QLabel(QStringLiteral("Registro Atual:"), grupo), 1, 0);
    totais->addWidget(lbAtual, 1, 1);
    totais->addWidget(new QLabel(QStringLiteral("Registros com Pendências:"), grupo), 2, 0);
    totais->addWidget(lbPendencias, 2, 1);
    auto *linhas = new QHBoxLayout;
    linhas->addLayout(checagens);
    linhas->addSpacing(24);
    linhas->addLayout(totais);
    linhas->addStretch();
    auto *layout = new QVBoxLayout(grupo);
    layout->addLayout(linhas);
    layout->addWidget(ckSomente);
    layout->addWidget(pbProgresso);
    return grupo;
}

QWidget *TfrmExecucaoCritica::Botoes()
{
    using namespace frm_execucao_critica;
    auto *painel = new QWidget(this);
    btCriticar = Botao(QStringLiteral("Criticar"), "btCriticar", 16, painel);
    btInterromper = Botao(QStringLiteral("Interromper"), "btInterromper", 10, painel);
    btConfiguracoes = Botao(QStringLiteral("Configurações"), "btConfiguracoes", 60, painel);
    btCorrigirFracao = Botao(QStringLiteral("Corrigir Fração"), "btCorrigirFracao", 20, painel);
    btRemover = Botao(QStringLiteral("Remover"), "btRemover", 104, painel);
    auto *menu = new QMenu(btRemover);
    acRemoverInscricoes = menu->addAction(QStringLiteral("Inscrições Selecionadas"));
    acRemoverPessoas = menu->addAction(QStringLiteral("Pessoas Selecionadas"));
    acSelecionarRemoverPessoas = menu->addAction(QStringLiteral("Selecionar e Remover Pessoas"));
    // With a menu set, pressing the button opens the three choices, so the button itself needs no
    // clicked handler.
    btRemover->setMenu(menu);
    btExportar = Botao(QStringLiteral("Exportar"), "btExportar", 23, painel);
    btImprimir = Botao(QStringLiteral("Imprimir"), "btImprimir", 14, painel);
    btFechar = Botao(QStringLiteral("Fechar"), "btFechar", 24, painel);
    auto *layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *botao : {btCriticar, btInterromper, btConfiguracoes, btCorrigirFracao, btRemover, btExportar, btImprimir})
        layout->addWidget(botao);
    layout->addStretch();
    layout->addWidget(btFechar);

    connect(btCriticar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Criticar(); }); });
    // Only raises the flag; the run reads it through TProgressoCritica. Executando() lowers it
    // again when a run starts and when it ends.
    connect(btInterromper, &QPushButton::clicked, this, [this] { FParar = true; });
    connect(btConfiguracoes, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Configurar(); }); });
    connect(btCorrigirFracao, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { CorrigirFracao(); }); });
    connect(acRemoverInscricoes, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { RemoverInscricoes(); }); });
    connect(acRemoverPessoas, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { RemoverPessoas(); }); });
    connect(acSelecionarRemoverPessoas, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { SelecionarERemoverPessoas(); }); });
    connect(btExportar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Exportar(); }); });
    connect(btImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Imprimir(); }); });
    connect(btFechar, &QPushButton::clicked, this, &TfrmExecucaoCritica::FecharPedido);
    return painel;
}

void TfrmExecucaoCritica::Entrar(const TLoteExecucao &lote, int itens, bool podePreAjuizar)
{
    FLote = lote;
    FItens = itens;
    FPodePreAjuizar = podePreAjuizar;
    // The previous batch's findings are dropped before the list and the counters are drawn, so
    // nothing of it remains on the page. Only the total is known before a run.
    FFim = TFimCritica{};
    FFim.Contadores.Total = itens;
    // The check of the other interested parties is offered only for batches of mode "2" of clients
    // in the state "SP". Elsewhere it is hidden as well as unticked, and Checagens() tests both.
    const bool partes = lote.Modo == QStringLiteral("2") && Info.Cliente.Estado.trimmed() == QStringLiteral("SP");
    ckPartes->setVisible(partes);
    lbPartes->setVisible(partes);
    ckPartes->setChecked(partes);
    pbProgresso->setValue(0);
    MostrarContadores();
    MostrarLista();
    btConfiguracoes->setEnabled(Acessos().Conferir(QStringLiteral("KOLT_GERE_PARAM")));
}

TChecagensCritica TfrmExecucaoCritica::Checagens() const
{
    TChecagensCritica c;
    c.EnderecoEntrega = ckEnderecoEntrega->isChecked();
    c.EnderecoImovel = ckEnderecoImovel->isChecked();
    // Does not come from a tick on the page but from FImovel, which the configuration dialog
    // receives in Configurar().
    c.PartesImovel = FImovel;
    c.CpfCnpj = ckCpfCnpj->isChecked();
    c.Contribuinte = ckContribuinte->isChecked();
    c.Situacao = ckSituacao->isChecked();
    // Tests isHidden() and not isVisible(): the latter is also false while a parent widget is not
    // shown, and the check would then be lost although Entrar() had enabled it.
    c.Partes = !ckPartes->isHidden() && ckPartes->isChecked();
    c.SomenteSemCriticaOuComProblemas = ckSomente->isChecked();
    return c;
}

// The page while a run is under way: only "Interromper" acts.
void TfrmExecucaoCritica::Executando(bool executando)
{
    for (QWidget *controle : std::initializer_list<QWidget *>{ckEnderecoEntrega, ckCpfCnpj, ckContribuinte, ckSituacao,
                                                              ckPartes, ckSomente, btConfiguracoes, btRemover, btExportar,
                                                              btImprimir, btFechar, grdCritica})
        controle->setEnabled(!executando);
    // Runs after the loop on purpose: the loop would enable the button for everyone once the run
    // ends, and this line puts the access right back in charge.
    btConfiguracoes->setEnabled(!executando && Acessos().Conferir(QStringLiteral("KOLT_GERE_PARAM")));
    // A correction needs lines from a run, so the button stays off while FFim has none.
    btCorrigirFracao->setEnabled(!executando && !FFim.Linhas.isEmpty());
    btCriticar->setVisible(!executando);
    btInterromper->setVisible(executando);
    // Cleared at both ends of a run, so a click that came too late for one run cannot stop the
    // next. For the same reason Criticar() must call this method before it starts the checks.
    FParar = false;
    emit EmExecucao(executando);
}

void TfrmExecucaoCritica::Criticar()
{
    using namespace frm_execucao_critica;
    const TChecagensCritica checagens = Checagens();
    const QDateTime inicio = QDateTime::currentDateTime();
    // Read again at each run and kept in a member, because the colours of the contributor column
    // use it afterwards and Decidir() needs the same answer.
    FNomesLivres =
        ParametroValor(QStringLiteral("CARACESP"), QStringLiteral("KOLT"), QStringLiteral("N")).toString().trimmed()
        == QStringLiteral("S");
    // The old result is emptied and redrawn before the checks start, so old findings are not on
    // screen during the run. If the run throws, the list stays empty.
    FFim = TFimCritica{};
    FFim.Contadores.Total = FItens;
    MostrarLista();
    Executando(true);
    TProgressoCritica progresso(*FBarra, lbAtual, FParar);
    // The page must become usable again after a failure as well. The exception is then passed on
    // to the caller, and neither the decision nor its message is reached.
    try {
        FFim = TExecucaoCritica::Executar(FLote.Lote, checagens, &progresso);
    } catch (...) {
        Executando(false);
        throw;
    }
    Executando(false);
    MostrarContadores();
    MostrarLista();
    btCorrigirFracao->setEnabled(!FFim.Linhas.isEmpty());
    // An interrupted run still shows the lines it returned, but it leads to no decision:
    // pre-filing is not released on the basis of a partial check.
    if (FFim.Interrompido)
        return;
    const QDateTime fim = QDateTime::currentDateTime();
    // The duration is the difference added to midnight, so 10:00:00 to 10:02:05 reads "00:02:05".
    // As a time of day it starts again from zero after 24 hours.
    const QString tempos = QStringLiteral("Início: %1 - Fim: %2 = %3")
                               .arg(Hora(inicio), Hora(fim),
                                    QTime(0, 0).addMSecs(int(inicio.msecsTo(fim))).toString(QStringLiteral("hh:mm:ss")));
    const TDecisaoCritica decisao = TExecucaoCritica::Decidir(FFim, FNomesLivres, tempos);
    // Two conditions must hold: the result allows pre-filing, and the caller of Entrar() permitted
    // it. The signal goes out before the message is shown.
    if (decisao.PreAjuizar && FPodePreAjuizar)
        emit PreAjuizamentoLiberado();
    Dialogos().Mensagem(Titulo, decisao.Mensagem, IDialogos::TIcone::Informacao);
}

void TfrmExecucaoCritica::MostrarContadores()
{
    const TContadoresCritica &c = FFim.Contadores;
    lbTotal->setText(QString::number(c.Total));
    lbPendencias->setText(QString::number(c.Pendencias));
    lbFracao->setText(QString::number(c.Fracao));
    lbEnderecoEntrega->setText(QString::number(c.EnderecoEntrega));
    lbEnderecoImovel->setText(QString::number(c.EnderecoImovel));
    lbCpfCnpj->setText(QString::number(c.CpfCnpj));
    lbContribuinte->setText(QString::number(c.Contribuinte));
    lbSituacao->setText(QString::number(c.Situacao));
    lbPartes->setText(QString::number(c.Partes));
    // The current record belongs to a run in progress, so it returns to zero whenever the totals
    // are shown.
    lbAtual->setText(QStringLiteral("0"));
}

// The list made again from the run's rows, the ticks and the open persons
// kept.
void TfrmExecucaoCritica::MostrarLista()
{
    // Ticks and open details are remembered by item number, because row positions change when the
    // list is rebuilt. An item that is no longer in FFim simply loses its entry.
    QSet<int> marcados;
    QSet<int> abertos;
    for (int l = 0; l < FLista.rowCount(); ++l) {
        FLista.IrPara(l);
        const int item = FLista.Valor(QStringLiteral("ID_LOTE_ITENS")).toInt();
        if (FLista.Valor(QStringLiteral("Excluir")).toBool())
            marcados.insert(item);
        // The position in the dataset is translated to the one in the grid, where open details
        // push later rows down.
        const QModelIndex naGrade = grdCritica ? grdCritica->IndiceNaGrade(FLista.index(l, 0)) : QModelIndex();
        if (naGrade.isValid() && grdCritica->DetalheAberto(naGrade.row()))
            abertos.insert(item);
    }
    if (grdCritica)
        grdCritica->ModeloAgrupado()->FecharDetalhes();
    FLista.CriarDados();
    for (qsizetype i = 0; i < FFim.Linhas.size(); ++i) {
        const TLinhaCritica &l = FFim.Linhas.at(i);
        // The commas on both sides of each number let the query match whole numbers: persons 12
        // and 0 give ",12,0,", where a search for ",2," finds nothing. Hidden persons are left
        // out, and if none remains the lone comma matches no row.
        QString pessoas = QStringLiteral(",");
        for (const TPessoaCritica &p : std::as_const(FFim.Pessoas))
            if (p.Item == l.Item && !p.Ocultar)
                pessoas += QString::number(p.IdPessoa) + QLatin1Char(',');
        const QString naoPreenchido = QStringLiteral("(Não Preenchido)");
        const auto documento = [&](const QString &texto) {
            // The placeholder appears only when the document check found a problem and the text is
            // blank. An empty CPF on a line without that finding stays empty, which is normal for
            // someone identified by the CNPJ.
            return l.Resultado.CpfCnpj && texto.trimmed().isEmpty() ? naoPreenchido : texto;
        };
        FLista.Adicionar();
        FLista.DefinirValor(QStringLiteral("Excluir"), marcados.contains(l.Item));
        FLista.DefinirValor(QStringLiteral("ID_LOTE_ITENS"), l.Item);
        FLista.DefinirValor(QStringLiteral("REFERENCIAL"), l.Divida);
        FLista.DefinirValor(QStringLiteral("INSCRICAO"), l.Inscricao);
        FLista.DefinirValor(QStringLiteral("IDA"), l.Ida);
        FLista.DefinirValor(QStringLiteral("ANO"), l.Ano);
        FLista.DefinirValor(QStringLiteral("VALOR"), l.Dados.Valor);
        FLista.DefinirValor(QStringLiteral("FRACAO"), l.Dados.Fracao);
        FLista.DefinirValor(QStringLiteral("FRAC_COR"), l.Dados.FracaoCorreta);
        FLista.DefinirValor(QStringLiteral("CONTRIBUINTE"), l.Resultado.NomeMostrado);
        FLista.DefinirValor(QStringLiteral("CPF"), documento(l.Dados.Cpf));
        FLista.DefinirValor(QStringLiteral("CNPJ"), documento(l.Dados.Cnpj));
        FLista.DefinirValor(QStringLiteral("ENDERECO"), l.Dados.FaltasEntrega);
        FLista.DefinirValor(QStringLiteral("IMOVEL"), l.Dados.FaltasImovel);
        FLista.DefinirValor(QStringLiteral("SITUACAO"), l.Resultado.TextoSituacao);
        FLista.DefinirValor(QStringLiteral("PESSOAS"), pessoas);
        // Valid only while FFim.Linhas keeps its order and size. Whoever removes lines from it
        // must call this method afterwards, or the rows would lead to other items.
        FLista.DefinirValor(QStringLiteral("LINHA"), int(i));
        FLista.Gravar();
    }
    FLista.Primeiro();
    if (!grdCritica)
        return;
    // The grid row is looked up anew for each item, since every detail opened above moves the
    // following rows down.
    for (int l = 0; l < FLista.rowCount(); ++l)
        if (abertos.contains(FLista.index(l, FLista.IndiceCampo(QStringLiteral("ID_LOTE_ITENS"))).data(Qt::EditRole).toInt()))
            grdCritica->AbrirDetalhe(grdCritica->IndiceNaGrade(FLista.index(l, 0)).row());
    // The box over the column goes back to unticked even when ticks were restored. Setting it from
    // code emits no clicked signal, so the rows keep theirs.
    ckSelecionarTodos->setChecked(false);
}

TLinhaCritica *TfrmExecucaoCritica::LinhaDa(int linhaOrigem)
{
    // Takes a dataset row. A row out of range or an index outside the run's lines gives null,
    // which callers must test; the pointer goes into FFim.Linhas and is not to be kept once that
    // list changes.
    if (linhaOrigem < 0 || linhaOrigem >= FLista.rowCount())
        return nullptr;
    const int linha = FLista.index(linhaOrigem, FLista.IndiceCampo(QStringLiteral("LINHA"))).data(Qt::EditRole).toInt();
    return linha >= 0 && linha < FFim.Linhas.size() ? &FFim.Linhas[linha] : nullptr;
}

void TfrmExecucaoCritica::Marcar(bool todas, bool marcar)
{
    const int coluna = FLista.IndiceCampo(QStringLiteral("Excluir"));
    QList<int> linhas;
    if (todas)
        for (int l = 0; l < FLista.rowCount(); ++l)
            linhas.append(l);
    else
        linhas = grdCritica->LinhasSelecionadasOrigem();
    // Both branches collect dataset rows, never grid rows, so the same write serves them.
    for (const int l : std::as_const(linhas))
        FLista.setData(FLista.index(l, coluna), marcar);
}

void TfrmExecucaoCritica::CorrigirFracao()
{
    // Works on the rows highlighted in the grid, not on the ticked ones that RemoverInscricoes()
    // uses.
    const QList<int> linhas = grdCritica->LinhasSelecionadasOrigem();
    if (linhas.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Corrigir Fração"), QStringLiteral("Nenhuma inscrição foi selecionada."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // The pointers go straight into FFim.Linhas, so what the correction records in a line is kept
    // there. They stay valid through the method because nothing in it adds or removes lines.
    QList<TLinhaCritica *> escolhidas;
    for (const int l : linhas)
        if (TLinhaCritica *linha = LinhaDa(l))
            escolhidas.append(linha);
    const TCorrecaoFracoes correcao = TExecucaoCritica::CorrigirFracoes(escolhidas);
    // Only the lines flagged as corrected take over the correct fraction, so the list shows the
    // new value without another run, while the lines not corrected keep the one that was read.
    for (TLinhaCritica *linha : std::as_const(escolhidas))
        if (linha->FracaoCorrigida)
            linha->Dados.Fracao = linha->Dados.FracaoCorreta;
    MostrarLista();
    const QString titulo = QStringLiteral("Atenção !");
    if (correcao.Quitados > 0)
        Dialogos().Mensagem(titulo,
                            QStringLiteral("Os acordos cancelados que estão quitados deverão ser reativados. Número de "
                                           "ocorrências: %1")
                                .arg(correcao.Quitados),
                            IDialogos::TIcone::Aviso);
    if (correcao.Alterados > 0) {
        Dialogos().Mensagem(titulo, QStringLiteral("Registros alterados: %1").arg(correcao.Alterados),
                            IDialogos::TIcone::Aviso);
        // The count is the same as before; the signal is sent because the contents of the items
        // changed.
        emit ItensAlterados(FItens);
    }
    // Debts whose fraction changed after the check were left uncorrected, so the clerk is given
    // their numbers to check them again.
    if (!correcao.Mudadas.isEmpty()) {
        QStringList dividas;
        for (const int divida : correcao.Mudadas)
            dividas.append(QString::number(divida));
        Dialogos().Mensagem(titulo,
                            QStringLiteral("A fração paga das dívidas abaixo foi alterada desde a crítica e não foi "
                                           "corrigida; critique-as de novo:\n")
                                + dividas.join(QStringLiteral(", ")),
                            IDialogos::TIcone::Aviso);
    }
}

void TfrmExecucaoCritica::RemoverInscricoes()
{
    using namespace frm_execucao_critica;
    QList<int> itens;
    // Collects the ticked rows; highlighting alone does not count here.
    for (int l = 0; l < FLista.rowCount(); ++l)
        if (FLista.index(l, FLista.IndiceCampo(QStringLiteral("Excluir"))).data(Qt::EditRole).toBool())
            itens.append(FLista.index(l, FLista.IndiceCampo(QStringLiteral("ID_LOTE_ITENS"))).data(Qt::EditRole).toInt());
    if (itens.isEmpty()) {
        Dialogos().Mensagem(TituloRemocao, QStringLiteral("Não há inscrições selecionadas para remoção!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (!Dialogos().Pergunta(TituloRemocao, QStringLiteral("Deseja remover as inscrições selecionadas?")))
        return;
    // The stored items go first. If this call throws, FFim, the counter and the list are still as
    // they were and no signal is sent.
    TLotesExecucao::RemoverItens(FLote.Lote, itens);
    // Lines and persons of the removed items leave together, since a person left behind would have
    // no line to appear under.
    FFim.Linhas.removeIf([&](const TLinhaCritica &l) { return itens.contains(l.Item); });
    FFim.Pessoas.removeIf([&](const TPessoaCritica &p) { return itens.contains(p.Item); });
    // Kept up to date by hand instead of being read again: 10 items less 3 removed leave 7, which
    // goes to the total, to the listeners and to the next run.
    FItens -= int(itens.size());
    FFim.Contadores.Total = FItens;
    lbTotal->setText(QString::number(FItens));
    MostrarLista();
    btCorrigirFracao->setEnabled(!FFim.Linhas.isEmpty());
    emit ItensAlterados(FItens);
    // A batch left without items has nothing to file, so it must not release pre-filing even
    // though its list of problems is empty as well.
    if (FItens <= 0)
        return;
    // Removing the last listed line leaves no pending item, and pre-filing is then released
    // without a new run, provided Entrar() allowed it.
    if (FFim.Linhas.isEmpty() && FPodePreAjuizar)
        emit PreAjuizamentoLiberado();
}

void TfrmExecucaoCritica::RemoverPessoas()
{
    if (!Dialogos().Pergunta(QStringLiteral("Remover Pessoas"),
                             QStringLiteral("Deseja realmente remover as pessoas selecionadas da crítica?")))
        return;
    // Acts on the persons whose removal mark is set, wherever they are in the list; the rows
    // highlighted in the grid play no part.
    TCriticaPartesItem::RemoverMarcadas(FFim.Pessoas);
    for (TPessoaCritica &p : FFim.Pessoas)
        if (p.Removido && !p.Ocultar) {
            // Removido is the clerk's mark, Removida records that the removal was carried out. The
            // entry stays in FFim.Pessoas but hidden, so MostrarLista() leaves its number out of
            // "PESSOAS" and the query no longer returns it. Entries already hidden are skipped.
            p.Removida = true;
            p.Ocultar = true;
        }
    MostrarLista();
}

void TfrmExecucaoCritica::SelecionarERemoverPessoas()
{
    // The marks are set and drawn before the question in RemoverPessoas(), so the clerk can see
    // who would be removed. Answering no leaves them set, and they can be turned off one by one.
    TCriticaPartesItem::MarcarComProblema(FFim.Pessoas);
    MostrarLista();
    RemoverPessoas();
}

const TPessoaCritica *TfrmExecucaoCritica::PessoaDaLinha(int linhaGrade)
{
    // Grid rows are a mix of items and persons. For a person row the master row gives the item,
    // the detail gives the person number, and both together find the entry; an item row or a
    // missing entry gives null.
    if (grdCritica->LinhaDoDetalhe(linhaGrade) < 0)
        return nullptr;
    const TLinhaCritica *mestre = LinhaDa(grdCritica->LinhaMestre(linhaGrade));
    if (!mestre)
        return nullptr;
    const int pessoa = grdCritica->ValorDetalhe(linhaGrade, QStringLiteral("ID_PESSOA")).toInt();
    for (const TPessoaCritica &p : std::as_const(FFim.Pessoas))
        if (p.Item == mestre->Item && p.IdPessoa == pessoa)
            return &p;
    return nullptr;
}

void TfrmExecucaoCritica::PessoaAtivada(int linhaGrade)
{
    if (grdCritica->LinhaDoDetalhe(linhaGrade) < 0)
        return;
    const TLinhaCritica *mestre = LinhaDa(grdCritica->LinhaMestre(linhaGrade));
    if (!mestre)
        return;
    // Passes numbers and not pointers, because the change rebuilds the list and with it the rows
    // this one was read from.
    AlternarRemocao(mestre->Item, grdCritica->ValorDetalhe(linhaGrade, QStringLiteral("ID_PESSOA")).toInt());
}

void TfrmExecucaoCritica::AlternarRemocao(int item, int pessoa)
{
    // The change is tried on a copy of the item's persons, so a refused mark leaves FFim
    // untouched.
    QList<TPessoaCritica> doItem;
    for (const TPessoaCritica &p : std::as_const(FFim.Pessoas))
        if (p.Item == item)
            doItem.append(p);
    bool mudou = false;
    // A person already marked is simply unmarked, with no further condition.
    for (TPessoaCritica &p : doItem)
        if (p.IdPessoa == pessoa && p.Removido) {
            p.Removido = false;
            mudou = true;
        }
    // Setting a mark is left to MarcarRemocao(), which sees all the persons of the item and may
    // refuse. On refusal nothing changes and the list is not redrawn.
    if (!mudou)
        mudou = TCriticaPartesItem::MarcarRemocao(doItem, pessoa);
    if (!mudou)
        return;
    // Only the mark of the chosen person is copied back; the other persons and the other fields
    // keep what FFim already holds.
    for (TPessoaCritica &p : FFim.Pessoas)
        if (p.Item == item && p.IdPessoa == pessoa)
            for (const TPessoaCritica &novo : std::as_const(doItem))
                if (novo.IdPessoa == pessoa)
                    p.Removido = novo.Removido;
    MostrarLista();
}

void TfrmExecucaoCritica::Configurar()
{
    // FImovel is the same member that Checagens() hands to the run as PartesImovel.
    TfrmConfiguracaoCritica::Configurar(FImovel, this);
}

void TfrmExecucaoCritica::Exportar()
{
    // Works on the grid as it stands, so the last list drawn by MostrarLista() is what gets
    // exported; printing below does the same.
    ExportaCxGrid(*grdCritica, true, QStringLiteral("XLS"));
}

void TfrmExecucaoCritica::Imprimir()
{
    PrintGrid(*grdCritica, QStringLiteral("Inscrições Criticadas\rLote: %1").arg(FLote.Lote), QString(), true, 0);
}
