#include "frmPenhora.h"

#include "AcaoJanela.h"
#include "Despachante.h"
#include "DialogosEntrada.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "SincronizaGrade.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

TCampo fp_Valor(const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo, true, 0, 12);
    campo.FormatoExibicao = QStringLiteral(",0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

QString fp_Status(const QVariant &valor)
{
    switch (valor.toInt()) {
    case penhoraAberta: return QStringLiteral("Aberta");
    case penhoraCancelada: return QStringLiteral("Cancelada");
    case penhoraEncerrada: return QStringLiteral("Encerrada");
    case penhoraSuspensa: return QStringLiteral("Suspensa");
    }
    return QString();
}

} // namespace

TfrmPenhora::TfrmPenhora(QWidget *dono) : TF_Padrao(QStringLiteral("Penhora / Arresto"), dono)
{
    setObjectName(QStringLiteral("frmPenhora"));
    Lotes.AdicionarCampo(NovoCampo(QStringLiteral("ID_PENHORA"), QMetaType::Int, QStringLiteral("ID"), false));
    Lotes.AdicionarCampo(NovoCampo(QStringLiteral("NR_PENHORA"), QMetaType::Int, QStringLiteral("Número"), true, 0, 8));
    Lotes.AdicionarCampo(NovoCampo(QStringLiteral("ANO_PENHORA"), QMetaType::Int, QStringLiteral("Ano"), true, 0, 6));
    TCampo tipo = NovoCampo(QStringLiteral("TP_PENHORA"), QMetaType::Int, QStringLiteral("Tipo"), true, 0, 9);
    tipo.TextoExibicao = [](const QVariant &v) { return v.toInt() == 1 ? QStringLiteral("Arresto") : QStringLiteral("Penhora"); };
    Lotes.AdicionarCampo(tipo);
    TCampo data = NovoCampo(QStringLiteral("DT_PENHORA"), QMetaType::QDateTime, QStringLiteral("Data"), true, 0, 10);
    data.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
    Lotes.AdicionarCampo(data);
    TCampo status = NovoCampo(QStringLiteral("ST_PENHORA"), QMetaType::Int, QStringLiteral("Situação"), true, 0, 10);
    status.TextoExibicao = fp_Status;
    Lotes.AdicionarCampo(status);
    Lotes.AdicionarCampo(fp_Valor(QStringLiteral("VL_SOLICITADO"), QStringLiteral("Valor Solicitado")));
    Lotes.AdicionarCampo(fp_Valor(QStringLiteral("VL_PENHORA"), QStringLiteral("Valor Penhora")));
    TCampo fim = NovoCampo(QStringLiteral("DT_ENCERRAMENTO"), QMetaType::QDateTime, QStringLiteral("Encerramento"), true, 0, 10);
    fim.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
    Lotes.AdicionarCampo(fim);

    Processos.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID"), false));
    Processos.AdicionarCampo(
        NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo de Execução / Ano"), true, 30, 16));
    Processos.AdicionarCampo(NovoCampo(QStringLiteral("PR_SUBEXECUCAO"), QMetaType::Int, QStringLiteral("Subexecução"), true, 0, 8));
    Processos.AdicionarCampo(NovoCampo(QStringLiteral("PROTOCOLO"), QMetaType::QString, QStringLiteral("Protocolo"), true, 30, 10));
    Processos.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO_CNJ"), QMetaType::QString, QStringLiteral("Processo CNJ"), true, 25, 20));
    TCampo valor = fp_Valor(QStringLiteral("VL_EXECUCAO"), QStringLiteral("Valor"));
    valor.Largura = 22;
    Processos.AdicionarCampo(valor);
    Processos.CriarDados();
    Montar();
    resize(768, 550);
    ExecutarAcao(this, [this] { AbrirLotes(); });
}

void TfrmPenhora::Montar()
{
    grdLotes = new TGradeKolt(this);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setModel(&Lotes);
    SincronizarGradeConjunto(grdLotes, &Lotes);

    edtProcesso = new QLineEdit(this);
    edtProcesso->setObjectName(QStringLiteral("edtProcesso"));
    edtProcesso->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,20}/\\d{4}")), edtProcesso));
    edtCnj = new QLineEdit(this);
    edtCnj->setObjectName(QStringLiteral("edtCnj"));
    edtCnj->setInputMask(ConverterMascara(QStringLiteral("9999999\\-99\\.9999\\.9\\.99\\.9999;0; ")).MascaraQt);
    btnAdicionar = new QPushButton(QStringLiteral("&Adicionar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    ImgBotao(btnAdicionar, 1);
    cbxTipo = new QComboBox(this);
    cbxTipo->setObjectName(QStringLiteral("cbxTipo"));
    cbxTipo->addItems({QStringLiteral("Penhora"), QStringLiteral("Arresto")});
    edtData = new QDateTimeEdit(ServerNow().date(), this);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtData->setCalendarPopup(true);
    edtValor = new QDoubleSpinBox(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setRange(0, 9999999999.0);
    edtValor->setDecimals(2);
    edtValor->setGroupSeparatorShown(true);
    edtValor->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));

    grdProcessos = new TGradeKolt(this);
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    grdProcessos->setModel(&Processos);
    grdProcessos->DefinirAgrupamento({{QStringLiteral("PROCESSO"), false}});
    grdProcessos->DefinirResumos(
        {TResumoGrade{QStringLiteral("VL_EXECUCAO"), TTipoResumo::Soma, QStringLiteral("Total do Processo R$ ,0.00"), false, true},
         TResumoGrade{QStringLiteral("VL_EXECUCAO"), TTipoResumo::Soma, QStringLiteral("Total R$ ,0.00"), true, false}});

    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Processo / Ano:"), this));
    linha->addWidget(edtProcesso);
    linha->addWidget(new QLabel(QStringLiteral("Processo CNJ:"), this));
    linha->addWidget(edtCnj);
    linha->addWidget(btnAdicionar);
    auto *dados = new QHBoxLayout;
    dados->addWidget(new QLabel(QStringLiteral("Tipo:"), this));
    dados->addWidget(cbxTipo);
    dados->addWidget(new QLabel(QStringLiteral("Data:"), this));
    dados->addWidget(edtData);
    dados->addWidget(new QLabel(QStringLiteral("Valor Solicitado:"), this));
    dados->addWidget(edtValor, 1);
    auto *grpComposicao = new QGroupBox(QStringLiteral("Nova Penhora / Arresto"), this);
    auto *composicao = new QVBoxLayout(grpComposicao);
    composicao->addLayout(linha);
    composicao->addLayout(dados);
    composicao->addWidget(grdProcessos);

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    ImgBotao(btnSalvar, 3);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnCancelar, 4);
    btnOpcoes = new QPushButton(QStringLiteral("&Opções"), this);
    btnOpcoes->setObjectName(QStringLiteral("btnOpcoes"));
    auto *menu = new QMenu(btnOpcoes);
    menu->addAction(QStringLiteral("Reabrir"), this, [this] { MudarStatus(penhoraAberta); });
    menu->addAction(QStringLiteral("Cancelar"), this, [this] { MudarStatus(penhoraCancelada); });
    menu->addAction(QStringLiteral("Encerrar"), this, [this] { MudarStatus(penhoraEncerrada); });
    menu->addAction(QStringLiteral("Suspender"), this, [this] { MudarStatus(penhoraSuspensa); });
    btnOpcoes->setMenu(menu);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnOpcoes);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdLotes, 2);
    layout->addWidget(grpComposicao, 3);
    layout->addLayout(botoes);

    connect(btnAdicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    MostrarComposicao();
}

void TfrmPenhora::AbrirLotes()
{
    Lotes.Fechar();
    Lotes.DefinirSQL(QStringLiteral("select ID_PENHORA, NR_PENHORA, ANO_PENHORA, TP_PENHORA, DT_PENHORA, ST_PENHORA, "
                                    "VL_SOLICITADO, VL_PENHORA, DT_ENCERRAMENTO from KOLT_PENHORA "
                                    "order by ANO_PENHORA desc, NR_PENHORA desc"));
    Lotes.Abrir();
}

void TfrmPenhora::MostrarComposicao()
{
    Processos.Esvaziar();
    for (const TProcessoPenhora &p : Composicao.Processos()) {
        Processos.Adicionar();
        Processos.DefinirValor(QStringLiteral("ID_EXECUCAO"), p.IdExecucao);
        Processos.DefinirValor(QStringLiteral("PROCESSO"), p.Processo);
        Processos.DefinirValor(QStringLiteral("PR_SUBEXECUCAO"), p.SubExecucao);
        Processos.DefinirValor(QStringLiteral("PROTOCOLO"), p.Protocolo);
        Processos.DefinirValor(QStringLiteral("PROCESSO_CNJ"), p.ProcessoCnj);
        Processos.DefinirValor(QStringLiteral("VL_EXECUCAO"), p.ValorExecucao);
        Processos.Gravar();
    }
    grdProcessos->ExpandirTudo();
    edtValor->setValue(Composicao.ValorSolicitado());
    btnSalvar->setEnabled(!Composicao.Vazia());
    btnCancelar->setEnabled(!Composicao.Vazia());
}

void TfrmPenhora::Adicionar()
{
    ExecutarAcao(this, [this] {
        const QString numero = edtProcesso->text().section(QLatin1Char('/'), 0, 0);
        const int ano = edtProcesso->text().section(QLatin1Char('/'), 1, 1).toInt();
        const QString cnj = TextoDaMascara(ConverterMascara(QStringLiteral("9999999\\-99\\.9999\\.9\\.99\\.9999;0; ")),
                                           edtCnj->text());
        const QString titulo = QStringLiteral("Validar Filtro");
        switch (Composicao.AdicionarProcesso(numero, ano, cnj)) {
        case TAdicaoProcesso::NaoEncontrado:
            throw ERecusa(titulo, QStringLiteral("Processo de execução informado não encontrado!"));
        case TAdicaoProcesso::JaAdicionado:
            throw ERecusa(titulo, QStringLiteral("Processo de execução já adicionado."));
        case TAdicaoProcesso::SemDividas:
            MostrarComposicao();
            throw ERecusa(titulo, QStringLiteral("O processo de execução ou alguma de suas\n"
                                                 "subexecuções não contém dívida(s) em aberto!"));
        case TAdicaoProcesso::Adicionado:
            break;
        }
        MostrarComposicao();
    }, QStringLiteral("Validar Filtro"), IDialogos::TIcone::Aviso);
}

void TfrmPenhora::Salvar()
{
    ExecutarAcao(this, [this] {
        TDadosPenhora dados;
        dados.Id = NovoIdPenhora();
        dados.Data = edtData->date();
        dados.Ano = dados.Data.year();
        dados.Tipo = cbxTipo->currentIndex();
        dados.ValorSolicitado = edtValor->value();
        SalvarPenhora(Composicao, dados);
        Composicao.Limpar();
        MostrarComposicao();
        AbrirLotes();
    }, QStringLiteral("Salvar Penhora / Arresto"), IDialogos::TIcone::Erro);
}

void TfrmPenhora::Cancelar()
{
    Composicao.Limpar();
    MostrarComposicao();
}

void TfrmPenhora::MudarStatus(TStatusPenhora status)
{
    ExecutarAcao(this, [this, status] {
        if (Lotes.Vazio())
            throw ERecusa(QStringLiteral("Selecionar"), QStringLiteral("Selecione um registro!"));
        const int id = Lotes.Valor(QStringLiteral("ID_PENHORA")).toInt();
        const QDate hoje = ServerNow().date();
        QDate data;
        double valor = 0;
        if (status == penhoraEncerrada || status == penhoraSuspensa) {
            data = hoje;
            valor = 0.01;
        }
        AlterarStatusPenhora(id, status, data, valor, hoje);
        AbrirLotes();
        Lotes.Localizar(QStringLiteral("ID_PENHORA"), id);
    }, QStringLiteral("Penhora"), IDialogos::TIcone::Aviso);
}

void RegistrarJanelaPenhora()
{
    RegistrarJanela(QStringLiteral("TfrmPenhora"), [](QWidget *dono) { return new TfrmPenhora(dono); });
}
