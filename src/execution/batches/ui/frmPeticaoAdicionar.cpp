/*
 * Builds a modal dialog whose fields become one filter for execution processes, then writes the
 * petitions of the processes found into the lot it was opened for. Filtro gathers the fields on
 * demand, while the debt condition is composed beforehand by Filtrar and waits in FFiltroDivida
 * until it is read. Confirmar runs selection and writing in one go and records in FAdicionou
 * whether anything was written. The static entry point reports that flag to the caller, so the
 * dialog's own accept or reject result carries no meaning.
 */
#include "frmPeticaoAdicionar.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "ControleProgressoJanela.h"
#include "Dialeto.h"
#include "DialogosEntrada.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "ImagensPadrao.h"
#include "ParametrosPagamentos.h"
#include "ProcessoExecucao.h"
#include "ServicosDicionario.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmPeticaoAdicionar::TfrmPeticaoAdicionar(QWidget *pai, int lote) : QDialog(pai), FLote(lote)
{
    setObjectName(QStringLiteral("frmPeticaoAdicionar"));
    setWindowTitle(QStringLiteral("Adicionar Inscrições à Petição"));
    cbModulo = new QComboBox(this);
    cbModulo->addItems(TAdicionarPeticoes::Modulos());
    edLimite = new QSpinBox(this);
    edLimite->setRange(0, 9999999);
    edLimite->setValue(100);
    edMinimo = new QLineEdit(this);
    edMaximo = new QLineEdit(this);
    // Makes a drop-down from a list of texts. Filtro turns the chosen index straight into a status
    // or a condition value, so the order of the texts is part of the contract: inserting or
    // sorting entries changes what is selected.
    auto condicoes = [this](const QStringList &itens) {
        auto *lista = new QComboBox(this);
        lista->addItems(itens);
        return lista;
    };
    edProcesso = new QLineEdit(this);
    edProcesso->setMaxLength(20);
    cbCondProcesso = condicoes(TAdicionarPeticoes::CondicoesNumero());
    QStringList situacoes;
    // Entry n shows the text of status n, so the index is the status itself: the fourth entry,
    // index 3, makes Filtro ask for status 3.
    for (int s = 0; s <= 6; ++s)
        situacoes.append(TextoStatusProcesso(s));
    cbSituacao = condicoes(situacoes);
    edProtocolo = new QLineEdit(this);
    edProtocolo->setMaxLength(20);
    cbCondProtocolo = condicoes(TAdicionarPeticoes::CondicoesNumero());
    edMestre = new QLineEdit(this);
    edMestre->setMaxLength(20);
    cbCondMestre = condicoes(TAdicionarPeticoes::CondicoesNumero());
    edData = new QLineEdit(this);
    edData->setInputMask(ConverterMascara(QStringLiteral("99/99/9999")).MascaraQt);
    cbCondData = condicoes(TAdicionarPeticoes::CondicoesData());
    auto *btLimpar = new QPushButton(QStringLiteral("&Limpar"), this);

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Módulo:"), this), 0, 0);
    topo->addWidget(cbModulo, 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Número limite de inscrições:"), this), 0, 2);
    topo->addWidget(edLimite, 0, 3);
    topo->addWidget(new QLabel(QStringLiteral("Valor da Execução:  Mínimo:"), this), 1, 0);
    topo->addWidget(edMinimo, 1, 1);
    topo->addWidget(new QLabel(QStringLiteral("Máximo:"), this), 1, 2);
    topo->addWidget(edMaximo, 1, 3);

    auto *paginaExecucao = new QWidget;
    auto *grade = new QGridLayout(paginaExecucao);
    int linha = 0;
    // Adds one labelled row to the grid and moves linha on; a field without a condition list
    // passes nullptr and leaves the third column empty.
    auto adicionar = [&](const QString &rotulo, QWidget *campo, QWidget *condicao) {
        grade->addWidget(new QLabel(rotulo, paginaExecucao), linha, 0);
        grade->addWidget(campo, linha, 1);
        if (condicao)
            grade->addWidget(condicao, linha, 2);
        ++linha;
    };
    adicionar(QStringLiteral("Processo Execução"), edProcesso, cbCondProcesso);
    adicionar(QStringLiteral("Situação Processo"), cbSituacao, nullptr);
    adicionar(QStringLiteral("Protocolo Fórum"), edProtocolo, cbCondProtocolo);
    adicionar(QStringLiteral("Processo Mestre"), edMestre, cbCondMestre);
    adicionar(QStringLiteral("Data de Envio ao Fórum"), edData, cbCondData);
    // Five rows were added, so linha is 5 here: the button goes to row 4, beside the date it
    // clears, and the empty row 5 takes the spare height.
    grade->addWidget(btLimpar, linha - 1, 3);
    grade->setRowStretch(linha, 1);

    auto *paginaDivida = new QWidget;
    mmFiltro = new QPlainTextEdit(paginaDivida);
    mmFiltro->setReadOnly(true);
    btFiltrar = new QPushButton(QStringLiteral("Filtra&r"), paginaDivida);
    ImgBotao(btFiltrar, 25);
    auto *layoutDivida = new QVBoxLayout(paginaDivida);
    layoutDivida->addWidget(new QLabel(QStringLiteral("Filtro Complementar"), paginaDivida));
    layoutDivida->addWidget(mmFiltro, 1);
    layoutDivida->addWidget(btFiltrar, 0, Qt::AlignRight);

    auto *paginas = new QTabWidget(this);
    paginas->addTab(paginaExecucao, QStringLiteral("Filtro Execução"));
    paginas->addTab(paginaDivida, QStringLiteral("Filtro Dívida"));
    auto *btOK = new QPushButton(QStringLiteral("&OK"), this);
    auto *btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOK);
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(paginas, 1);
    layout->addLayout(botoes);

    connect(btLimpar, &QPushButton::clicked, edData, &QLineEdit::clear);
    connect(btFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Filtrar(); }); });
    connect(btOK, &QPushButton::clicked, this, &TfrmPeticaoAdicionar::Confirmar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 380);
}

// Deactivates the dictionary while the object still exists; the unique_ptr frees it only after
// this body. The pointer is null when Filtrar was not used or its activation failed. The
// destructor must stay in this file, because the header only forward-declares TDicionario_Dados
// and unique_ptr needs the full type to delete it.
TfrmPeticaoAdicionar::~TfrmPeticaoAdicionar()
{
    if (FDicionario)
        FDicionario->Deactivate();
}

// Runs the dialog modally on the stack and ignores the result of exec, because Confirmar accepts
// even when no process was found. Only Adicionou tells whether the lot has to be read again.
bool TfrmPeticaoAdicionar::AdicionarInscricoes(QWidget *pai, int lote)
{
    TfrmPeticaoAdicionar dialogo(pai, lote);
    dialogo.exec();
    return dialogo.Adicionou();
}

TFiltroPeticoes TfrmPeticaoAdicionar::Filtro() const
{
    TFiltroPeticoes f;
    f.Modulo = cbModulo->currentText();
    f.Limite = edLimite->value();
    f.Minimo = ValorDigitadoPeticao(edMinimo->text());
    f.Maximo = ValorDigitadoPeticao(edMaximo->text());
    f.StatusProcesso = cbSituacao->currentIndex();
    // An empty or unfinished date does not parse and gives an invalid QDate, which is how a date
    // left blank reaches the selection.
    f.DataEnvio = QDate::fromString(edData->text(), QStringLiteral("dd/MM/yyyy"));
    f.CondicaoData = TCondicaoDataPeticao(cbCondData->currentIndex());
    f.Processo = edProcesso->text();
    f.CondicaoProcesso = TCondicaoNumeroPeticao(cbCondProcesso->currentIndex());
    f.Protocolo = edProtocolo->text();
    f.CondicaoProtocolo = TCondicaoNumeroPeticao(cbCondProtocolo->currentIndex());
    f.Mestre = edMestre->text();
    f.FiltroDivida = FFiltroDivida;
    return f;
}

// The filter composer over the debt register's dictionary; with LOTCANAC
// "S" it offers the cancellation lot of the debt's latest agreement too.
void TfrmPeticaoAdicionar::Filtrar()
{
    // The dictionary is set up on the first use and kept for the dialog's life, so the extra
    // cancellation-lot field is added once and not at each click. When activation fails the
    // pointer is reset, and the next click starts from the beginning.
    if (!FDicionario) {
        FDicionario = std::make_unique<TDicionario_Dados>();
        FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
        FDicionario->KeyField = QStringLiteral("D000");
        FDicionario->Options = TDicionario_Dados::ddUseFilter;
        FDicionario->SetExternalFilter(QStringLiteral("(((((0=-1)))))"));
        if (!FDicionario->Activate()) {
            FDicionario.reset();
            return;
        }
        if (TParametrosPagamentos::Ler().LoteCancelamentoAcordos)
            if (TConstrutorDeFiltro *construtor = FDicionario->FilterObj())
                construtor->AddCampos(TAdicionarPeticoes::ExpressaoLoteCancelamento(TDialeto::DaConexao(AliasPadrao)),
                                      QStringLiteral("Lote de Cancelamento"), u'N', 8, 0, QStringLiteral("nil"),
                                      QStringLiteral("ECNORMAL"));
    }
    TConstrutorDeFiltro *construtor = FDicionario->FilterObj();
    // Leaving the composer without confirming returns here, so the condition, the text shown and
    // the button image of the last confirmed filter stay as they were.
    if (!construtor || !construtor->Executar())
        return;
    const QString condicao = construtor->Resultado.trimmed();
    FFiltroDivida = condicao.isEmpty() ? QStringLiteral("0=-1") : condicao;
    mmFiltro->setPlainText(condicao.isEmpty() ? QString() : construtor->LinhaApres);
    ImgBotao(btFiltrar, condicao.isEmpty() ? 25 : 26);
}

void TfrmPeticaoAdicionar::Confirmar()
{
    ExecutarAcao(this, [this] {
        const QList<TPeticao> processos = TAdicionarPeticoes::Selecionar(FLote, Filtro());
        if (processos.isEmpty()) {
            Dialogos().Mensagem(QStringLiteral("Atenção!!!"), TAdicionarPeticoes::MensagemNenhuma,
                                IDialogos::TIcone::Informacao);
            return;
        }
        // Created only once there are processes to write, so an empty selection shows its message
        // and no progress window.
        TControleProgressoJanela progresso(this, windowTitle(),
                                           {QStringLiteral("Aviso"), QStringLiteral("Deseja Cancelar o Processo?")});
        // One written petition is enough: a run stopped after 3 of 10 still sets the flag, and the
        // caller then reloads its list.
        FAdicionou = TAdicionarPeticoes::Inserir(FLote, processos, &progresso).Concluidos > 0;
    });
    // Stands outside the action, so the early return above for an empty selection leaves only the
    // lambda and the dialog still closes.
    accept();
}
