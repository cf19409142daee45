/*
 * Lists agreements in one tab and the instalments of the chosen one in the other, where a clerk
 * posts a payment or changes an instalment's status. Filtrar or the composer builds the condition,
 * Listar runs it, and entering the second tab calls MostrarDetalhes, which sets FCarne and loads
 * the instalments. Editing is driven by the record cycle of the base window: it calls
 * IniciarInsercao or IniciarEdicao to fill the fields, GravarRegistro to write, and
 * RegistroGravado or EdicaoCancelada to clean up. Which controls are enabled follows from rules
 * fed by Contexto, so a change of state has to be followed by Botoes.
 */
#include "F_Manut_Acordos.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "F_CadastroDA.h"
#include "F_Consulta_Proc.h"
#include "ManutAcordos.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ProcessoOcorrencia.h"
#include "ResumoGrade.h"
#include "ServicosDicionario.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace fManutAcordos {

// Serves as the window title and is also handed to AlterarStatusParcelaAcordo with each status
// change.
const QString Titulo = QStringLiteral("Manutenção de Acordos");
// "Gravar": the window's questions, then the cycle's save.
const QString AcaoGravar = QStringLiteral("Gravar");

// "1.234,56", "1234,56" and "1234.56" are all the same value.
double ValorDigitado(const QString &texto)
{
    // Only a comma makes the dots thousands separators: "1.234,56" loses its dot and becomes
    // 1234.56, while "1.234" has no comma and is read as 1.234. Text that is no number, empty
    // included, gives 0, so callers cannot tell it from a typed zero.
    QString limpo = texto.trimmed();
    if (limpo.contains(QLatin1Char(',')))
        limpo = limpo.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = limpo.toDouble(&ok);
    return ok ? valor : 0.0;
}

QString TextoValor(double valor) { return ValorEmTexto(valor); }

// The code is the position in the list, 0 for "Em Aberto" up to 4 for "Cancelado". A null becomes
// -1 and, like a code outside the list, gives an empty text.
QString TextoSituacao(const QVariant &d029)
{
    static const QStringList textos = {QStringLiteral("Em Aberto"), QStringLiteral("Em Acordo"), QStringLiteral("Em Execução"),
                                       QStringLiteral("Quitado"), QStringLiteral("Cancelado")};
    const int codigo = ValorNulo(d029) ? -1 : d029.toInt();
    return codigo >= 0 && codigo < textos.size() ? textos[codigo] : QString();
}

// The fields as the result gives them, with titles, hidden ones and
// calculated ones, and the order of the grid.
void Configurar(TConjuntoDados &dados, const QList<std::pair<QString, QString>> &visiveis, const QList<TCampo> &calculados,
                const QStringList &dinheiro, const QStringList &datas = {})
{
    // The dataset is opened only to learn its fields from the result, so the SQL and its
    // parameters must be set before. It is left closed, with its field list rebuilt, and the
    // caller opens it again.
    dados.Abrir();
    QList<TCampo> campos = dados.Campos();
    dados.Fechar();
    dados.RemoverCampos();
    QList<TCampo> ordenados;
    for (const auto &[nome, rotulo] : visiveis) {
        // A visible name is looked up among the calculated fields first, by exact case, and then
        // among the result's fields, ignoring case. The order of visiveis thus becomes the column
        // order.
        for (TCampo calculado : calculados)
            if (calculado.Nome == nome) {
                calculado.Rotulo = rotulo;
                ordenados.append(calculado);
            }
        for (TCampo &campo : campos)
            if (campo.Nome.compare(nome, Qt::CaseInsensitive) == 0) {
                campo.Rotulo = rotulo;
                // This lookup is case-sensitive, so the names in dinheiro must be written as in
                // visiveis.
                if (dinheiro.contains(nome))
                    campo.FormatoExibicao = QStringLiteral(",0.00");
                // An empty result gives no type: the date columns are named.
                if (campo.Tipo == QMetaType::QDateTime || campo.Tipo == QMetaType::QDate || datas.contains(nome))
                    campo.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
                ordenados.append(campo);
            }
    }
    // Fields nobody asked to show are kept, hidden, because the calculations and the window read
    // them: STATUS, TIPO_CARNE and CARNE are among them.
    for (TCampo &campo : campos) {
        bool visivel = false;
        for (const auto &par : visiveis)
            visivel = visivel || campo.Nome.compare(par.first, Qt::CaseInsensitive) == 0;
        if (!visivel) {
            campo.Visivel = false;
            ordenados.append(campo);
        }
    }
    for (const TCampo &campo : std::as_const(ordenados))
        dados.AdicionarCampo(campo);
}

// A text worked out for each row, shown whole in a column of largura
// characters.
TCampo Calculado(const QString &nome, int largura, std::function<QVariant(const TConjuntoDados &)> calculo)
{
    TCampo campo = NovoCampo(nome, QMetaType::QString, nome);
    campo.Largura = largura;
    campo.Calculo = std::move(calculo);
    return campo;
}

// A negative imagem leaves the button without a picture. The button goes to the end of linha, so
// the order of the calls is the order on screen.
QPushButton *Botao(QWidget *pai, QHBoxLayout *linha, const QString &texto, int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    linha->addWidget(botao);
    return botao;
}

} // namespace fManutAcordos

using namespace fManutAcordos;

TF_Manut_Acordos::TF_Manut_Acordos(QWidget *pai)
    : TfrmCicloCadastro(Titulo, pai)
    , FAcordos(std::make_unique<TConjuntoDados>(QStringLiteral("qryAcordos")))
    , FParcelas(std::make_unique<TConjuntoDados>(QStringLiteral("qryParcelas")))
{
    setObjectName(QStringLiteral("TF_Manut_Acordos"));
    resize(900, 560);
    // The result is handed to the cycle in LigarCiclo, so the rights are checked once, when the
    // window is built.
    FGerencia = Acessos().Conferir(QStringLiteral("KOLT_GERE_MANAC;KOLT_USERS_SUPER"));
    FProcesso = TParametrosPagamentos::Ler().Processo.toInt();
    // Any value but "N", the default "S" included, makes this true, which hides the quick filter
    // panel and shows the composer's button; "N" does the reverse. FormShow also opens the
    // composer at once when it is true.
    FRapido = ParametroValor(QStringLiteral("FILTRAP"), QStringLiteral("KOLT"), QStringLiteral("S")).toString().trimmed().toUpper()
              != QLatin1String("N");
    // The composer's fields name the list's columns by its own aliases.
    FConstrutor = std::make_unique<TConstrutorDeFiltro>();
    // The prefixes div and car in the names below must match the table aliases used by
    // SQLListaAcordos, since the composed condition goes into that query.
    FConstrutor->SetMode(TConstrutorDeFiltro::moSQL);
    FConstrutor->NomeTela = QStringLiteral("F_Manut_Acordos");
    FConstrutor->AddCampos(QStringLiteral("div.D000"), QStringLiteral("Ref. Dívida"), u'I', 10, 0, QString(), QString());
    FConstrutor->AddCampos(QStringLiteral("div.D001"), QStringLiteral("Módulo"), u'C', 4, 0, QString(), QStringLiteral("U"));
    FConstrutor->AddCampos(QStringLiteral("div.D004"), QStringLiteral("Ano"), u'C', 4, 0, QString(), QString());
    FConstrutor->AddCampos(QStringLiteral("div.D011"), QStringLiteral("Devedor"), u'I', 10, 0, QString(), QString());
    FConstrutor->AddCampos(QStringLiteral("div.D012"), QStringLiteral("Nº Acordo"), u'I', 10, 0, QString(), QString());
    FConstrutor->AddCampos(QStringLiteral("div.D019"), QStringLiteral("Inscrição Origem"), u'C', 40, 0, QString(), QString());
    FConstrutor->AddCampos(QStringLiteral("div.D029"), QStringLiteral("Situação Cadastro"), u'I', 2, 0, QString(), QString());
    FConstrutor->AddCampos(QStringLiteral("car.AVISO"), QStringLiteral("Aviso"), u'I', 10, 0, QString(), QString());
    FConstrutor->AddCampos(QStringLiteral("car.TIPO_CARNE"), QStringLiteral("Tipo Acordo"), u'I', 4, 0, QString(), QString());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MontarFiltro(this));
    pgcAcordos = new QTabWidget(this);
    layout->addWidget(pgcAcordos, 1);

    auto *paginaLista = new QWidget(pgcAcordos);
    auto *layoutLista = new QVBoxLayout(paginaLista);
    grdAcordos = new TGradeKolt(paginaLista);
    grdAcordos->setObjectName(QStringLiteral("grdAcordos"));
    grdAcordos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAcordos->setSelectionBehavior(QAbstractItemView::SelectRows);
    layoutLista->addWidget(grdAcordos);
    pgcAcordos->addTab(paginaLista, QStringLiteral("Acordos"));

    auto *paginaDetalhes = new QWidget(pgcAcordos);
    MontarDetalhes(paginaDetalhes);
    pgcAcordos->addTab(paginaDetalhes, QStringLiteral("Detalhes do Acordo"));

    // Needs the datasets only, but must come before setModel so that the grids receive the final
    // columns and not the raw ones.
    PrepararConjuntos();
    grdAcordos->setModel(FAcordos.get());
    // The models are set before the connection below because setModel gives a view a new selection
    // model; a connection made earlier would stay on the old one.
    grdParcelas->setModel(FParcelas.get());
    // "Anterior" and "Próximo" follow the current instalment.
    connect(grdParcelas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Botoes(); });
    grdParcelas->DefinirResumos({TResumoGrade{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")},
                                 TResumoGrade{QStringLiteral("VLR_PAGO"), TTipoResumo::Soma, QStringLiteral(",0.00")}});

    // Pages do not change while an edit is pending nor with an empty list.
    connect(pgcAcordos, &QTabWidget::currentChanged, this, [this](int pagina) {
        // Details cannot be entered over an empty list, and during an edit the details page stays
        // in front. Setting the index would fire this same signal again, hence the blocker around
        // it.
        if (pagina == 1 && (Ciclo().EmEdicao() || FAcordos->Quantidade() == 0)) {
            const QSignalBlocker bloqueio(pgcAcordos);
            pgcAcordos->setCurrentIndex(Ciclo().EmEdicao() ? 1 : 0);
            return;
        }
        // Leaving for the list in mid-edit is undone. Otherwise another agreement could be picked
        // and FCarne changed under the values already typed.
        if (pagina == 0 && Ciclo().EmEdicao()) {
            const QSignalBlocker bloqueio(pgcAcordos);
            pgcAcordos->setCurrentIndex(1);
            return;
        }
        // The instalments are loaded each time the page is entered, not when the list's row
        // changes, so FCarne belongs to the agreement last shown here.
        if (pagina == 1)
            ExecutarAcao(this, [this] { MostrarDetalhes(); });
        // the page just shown is laid out once the event loop runs
        QTimer::singleShot(0, this, [this] { AjustarGrades(); });
    });
    // Comes after the pages are built, because the binding takes the buttons as they are and a
    // null pointer would be bound otherwise.
    LigarCiclo();
    Botoes();
}

TF_Manut_Acordos::~TF_Manut_Acordos() = default;

// The quick filter panel and, under it, the composer's button with the
// composer's readable text.
QWidget *TF_Manut_Acordos::MontarFiltro(QWidget *pai)
{
    auto *filtro = new QWidget(pai);
    auto *coluna = new QVBoxLayout(filtro);
    coluna->setContentsMargins(0, 0, 0, 0);
    auto *painel = new QGroupBox(QStringLiteral("Filtro Rápido"), filtro);
    pnlFiltroRapido = painel;
    // Hidden is not the same as unused: Filtrar reads the panel's fields and boxes in both modes.
    painel->setVisible(!FRapido);
    coluna->addWidget(painel);
    auto *linha = new QHBoxLayout(painel);
    // Nine digits at most keep the number within an int: 999999999 is below 2147483647, so the
    // toInt in PegarDevedor cannot overflow.
    const auto digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), painel);
    auto campo = [&](const QString &rotulo, QLineEdit *&edit, const QString &nome) {
        linha->addWidget(new QLabel(rotulo, painel));
        edit = new QLineEdit(painel);
        edit->setObjectName(nome);
        linha->addWidget(edit);
    };
    campo(QStringLiteral("Devedor:"), edtDevedor, QStringLiteral("edtDevedor"));
    campo(QStringLiteral("Inscrição:"), edtInscricao, QStringLiteral("edtInscricao"));
    campo(QStringLiteral("Nº Acordo:"), edtAcordo, QStringLiteral("edtAcordo"));
    edtDevedor->setValidator(digitos);
    edtAcordo->setValidator(digitos);
    edtInscricao->setMaxLength(40);
    // The four situation boxes start checked, the same state ComposicaoInicial restores.
    auto caixa = [&](const QString &rotulo) {
        auto *c = new QCheckBox(rotulo, painel);
        c->setChecked(true);
        linha->addWidget(c);
        return c;
    };
    chkAberto = caixa(QStringLiteral("Aberto"));
    chkComPagto = caixa(QStringLiteral("Com Pagto."));
    chkCancelado = caixa(QStringLiteral("Cancelado"));
    chkQuitado = caixa(QStringLiteral("Quitado"));
    btnOk = Botao(painel, linha, QStringLiteral("Ok"), -1);
    auto *composicao = new QHBoxLayout;
    coluna->addLayout(composicao);
    btnFiltrar = Botao(filtro, composicao, QStringLiteral("Filtrar"), 25);
    btnFiltrar->setVisible(FRapido);
    lblFiltro = new QLabel(filtro);
    composicao->addWidget(lblFiltro, 1);
    connect(btnOk, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Filtrar(); }); });
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Composicao(); }); });
    // the debtor's picker and the clear buttons
    btnPegarDevedor = new QPushButton(QStringLiteral("..."), painel);
    btnPegarDevedor->setToolTip(QStringLiteral("Pesquisar devedor"));
    btnPegarDevedor->setFixedWidth(28);
    // The picker has to be in the row before limpar runs for the debtor, as the position of the
    // clear button counts on it.
    linha->insertWidget(linha->indexOf(edtDevedor) + 1, btnPegarDevedor);
    const auto limpar = [&](QLineEdit *campo) {
        auto *b = new QPushButton(QStringLiteral("X"), painel);
        b->setToolTip(QStringLiteral("Limpar"));
        b->setFixedWidth(24);
        // The clear button goes right after its field, but the debtor's field already has the
        // picker there. With the label at 0, the field at 1 and the picker at 2, depois goes from
        // 2 to 3.
        int depois = linha->indexOf(campo) + 1;
        if (campo == edtDevedor)
            ++depois;
        linha->insertWidget(depois, b);
        connect(b, &QPushButton::clicked, campo, &QLineEdit::clear);
        return b;
    };
    btnLimparDevedor = limpar(edtDevedor);
    btnLimparInscricao = limpar(edtInscricao);
    btnLimparAcordo = limpar(edtAcordo);
    connect(btnPegarDevedor, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { PegarDevedor(); }); });
    return filtro;
}

void TF_Manut_Acordos::MontarDetalhes(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *cabecalho = new QHBoxLayout;
    lblOrigem = new QLabel(pagina);
    lblCarne = new QLabel(pagina);
    cabecalho->addWidget(lblOrigem);
    cabecalho->addStretch();
    cabecalho->addWidget(lblCarne);
    layout->addLayout(cabecalho);

    grdParcelas = new TGradeKolt(pagina);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grdParcelas, 1);

    auto *edicao = new QHBoxLayout;
    lblValor = new QLabel(QStringLiteral("Valor Pago"), pagina);
    edtValor = new QLineEdit(pagina);
    edtValor->setMinimumWidth(110);
    lblValor->setMinimumWidth(130);
    // Lets through digits, dots and commas only, so no negative amount can be typed; the reading
    // of the separators is left to ValorDigitado.
    edtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,15}")), edtValor));
    edtDataPagto = new QDateTimeEdit(pagina);
    edtVencimento = new QDateTimeEdit(pagina);
    for (QDateTimeEdit *data : {edtDataPagto, edtVencimento}) {
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // The field is prepared to show no date before it is given one: an invalid QDate stands
        // for "empty" here and in LimparEdicao.
        PrepararCampoDataVazia(data);
        MostrarDataNoCampo(data, QDate());
    }
    edicao->addWidget(lblValor);
    edicao->addWidget(edtValor);
    edicao->addWidget(new QLabel(QStringLiteral("Data Pagamento"), pagina));
    edicao->addWidget(edtDataPagto);
    edicao->addWidget(new QLabel(QStringLiteral("Vencimento"), pagina));
    edicao->addWidget(edtVencimento);
    rbRestituicao = new QRadioButton(QStringLiteral("Restituição"), pagina);
    rbAnulada = new QRadioButton(QStringLiteral("Parcela Anulada"), pagina);
    rbCancelado = new QRadioButton(QStringLiteral("Pagamento Cancelado"), pagina);
    edicao->addStretch();
    layout->addLayout(edicao);
    auto *escolhas = new QHBoxLayout;
    for (QRadioButton *escolha : {rbRestituicao, rbAnulada, rbCancelado}) {
        escolhas->addWidget(escolha);
        // One click can toggle two buttons, the one left and the one chosen. Reacting only to the
        // checked one runs EscolhaMudou once, and unchecking them all in LimparEdicao does not run
        // it.
        connect(escolha, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                EscolhaMudou();
        });
    }
    escolhas->addStretch();
    layout->addLayout(escolhas);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnAnterior = Botao(pagina, botoes, QStringLiteral("Anterior"), -1);
    btnProximo = Botao(pagina, botoes, QStringLiteral("Próximo"), -1);
    btnBaixa = Botao(pagina, botoes, QStringLiteral("Baixa"), 8);
    btnEditar = Botao(pagina, botoes, QStringLiteral("Editar"), -1);
    btnGravar = Botao(pagina, botoes, QStringLiteral("Gravar"), 42);
    btnCancelar = Botao(pagina, botoes, QStringLiteral("Cancelar"), -1);
    btnImprimir = Botao(pagina, botoes, QStringLiteral("Imprimir"), 32);
    btnFechar = Botao(pagina, botoes, QStringLiteral("Fechar"), 24);
    btnProcessos = new QToolButton(pagina);
    btnProcessos->setText(QStringLiteral("Processos"));
    btnProcessos->setPopupMode(QToolButton::InstantPopup);
    auto *menuProcessos = new QMenu(btnProcessos);
    mniIncluirProcesso = menuProcessos->addAction(QStringLiteral("Incluir"));
    mniConsultarProcesso = menuProcessos->addAction(QStringLiteral("Consultar"));
    btnProcessos->setMenu(menuProcessos);
    // Placed by the position of btnImprimir, so that button must already be in the row.
    botoes->insertWidget(botoes->indexOf(btnImprimir), btnProcessos);
    layout->addLayout(botoes);
    connect(mniIncluirProcesso, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { IncluirProcesso(); }); });
    connect(mniConsultarProcesso, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { ConsultarProcesso(); }); });
    // Leaving the payment date: the single payment paid late takes its full value.
    connect(edtDataPagto, &QDateTimeEdit::editingFinished, this, [this] {
        if (!Ciclo().Inserindo())
            return;
        // The calculation gets the instalment's number, its value, the amount typed so far, its
        // due date and the payment date, and its result replaces the typed amount. While a status
        // is being changed the handler has already returned, and the amount stays as it is.
        const double valor = ValorParcela(QStringLiteral("VALOR")).toDouble();
        const double pago = ValorPagoAposData(ValorParcela(QStringLiteral("PARCELA")).toInt(), valor, ValorDigitado(edtValor->text()),
                                              ValorParcela(QStringLiteral("VENCIMENTO")).toDateTime().date(), DataDoCampo(edtDataPagto));
        edtValor->setText(TextoValor(pago));
    });

    connect(grdParcelas, &QAbstractItemView::clicked, this, [this] {
        // Another instalment may take a process again: the flag that LimparEdicao raised is
        // lowered before Botoes has the rules judged anew. "Anterior" and "Próximo" do the same.
        FProcessoFeito = false;
        Botoes();
    });
    connect(btnAnterior, &QPushButton::clicked, this, [this] {
        FProcessoFeito = false;
        // The row is held at 0, so on the first instalment the selection stays where it is.
        grdParcelas->setCurrentIndex(grdParcelas->model()->index(qMax(0, grdParcelas->currentIndex().row() - 1), 0));
        Botoes();
    });
    connect(btnProximo, &QPushButton::clicked, this, [this] {
        FProcessoFeito = false;
        // The row is held at the last one: with 12 instalments, row 11 stays at 11.
        grdParcelas->setCurrentIndex(grdParcelas->model()->index(
            qMin(grdParcelas->model()->rowCount() - 1, grdParcelas->currentIndex().row() + 1), 0));
        Botoes();
    });
    connect(btnGravar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Gravar(); }); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Imprimir(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
}

void TF_Manut_Acordos::PrepararConjuntos()
{
    FAcordos->DefinirConexao(AliasPadrao);
    FAcordos->DefinirLinhasPorPagina(0);
    // A condition that is never true gives the columns without any agreement, so the window opens
    // empty and waits for a filter.
    FAcordos->DefinirSQL(SQLListaAcordos(QStringLiteral("(0=1)")));
    Configurar(*FAcordos,
               {{QStringLiteral("D019"), QStringLiteral("Inscrição")},
                {QStringLiteral("D012"), QStringLiteral("Nº Acordo")},
                {QStringLiteral("NOME_RAZAO"), QStringLiteral("Devedor")},
                {QStringLiteral("AVISO"), QStringLiteral("Aviso")},
                {QStringLiteral("COMPETENCIA"), QStringLiteral("Competencia")},
                {QStringLiteral("SITUACAOACORDO"), QStringLiteral("Situação Acordo")},
                {QStringLiteral("TIPOACORDO"), QStringLiteral("Tipo Acordo")},
                {QStringLiteral("SITUACAO"), QStringLiteral("Situação Cadastro")}},
               {Calculado(QStringLiteral("COMPETENCIA"), 10,
                          [](const TConjuntoDados &d) { return CompetenciaAcordo(d.Valor(QStringLiteral("D012")).toInt()); }),
                Calculado(QStringLiteral("SITUACAOACORDO"), 14,
                          [](const TConjuntoDados &d) {
                              // STATUS is a position in vt_Status_Carne. The range is tested
                              // before the text is fetched, and a code outside it leaves the cell
                              // empty.
                              const QVariant s = d.Valor(QStringLiteral("STATUS"));
                              const int codigo = InteiroOuZero(s);
                              return codigo >= 0 && codigo < vt_Status_Carne.Count() ? vt_Status_Carne.Texto(codigo) : QString();
                          }),
                Calculado(QStringLiteral("TIPOACORDO"), 14,
                          [](const TConjuntoDados &d) { return TipoAcordoTexto(d.Valor(QStringLiteral("TIPO_CARNE")).toInt()); }),
                Calculado(QStringLiteral("SITUACAO"), 11, [](const TConjuntoDados &d) { return TextoSituacao(d.Valor(QStringLiteral("D029"))); })},
               {});
    // Opened again because Configurar leaves it closed; still without rows until Listar puts in a
    // real condition.
    FAcordos->Abrir();

    FParcelas->DefinirConexao(AliasPadrao);
    FParcelas->DefinirLinhasPorPagina(0);
    FParcelas->DefinirSQL(QStringLiteral("select REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VALOR, VENCIMENTO, VLR_PAGO, DATA_PAGTO, "
                                         "STATUS, DATA_CONTABIL from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE order by PARCELA"));
    // The same -1 that FCarne holds while no agreement is chosen. The parameter needs a value
    // here, since Configurar opens the query next.
    FParcelas->DefinirParametro(QStringLiteral("CARNE"), -1);
    Configurar(*FParcelas,
               {{QStringLiteral("NOMEPARCELA"), QStringLiteral("Parcela")},
                {QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")},
                {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                {QStringLiteral("DATA_PAGTO"), QStringLiteral("Data Pagto.")},
                {QStringLiteral("VLR_PAGO"), QStringLiteral("Valor Pago")},
                {QStringLiteral("STATUSTEXTO"), QStringLiteral("Situação")},
                {QStringLiteral("DATA_CONTABIL"), QStringLiteral("Data Contábil")}},
               {Calculado(QStringLiteral("NOMEPARCELA"), 6,
                          [](const TConjuntoDados &d) {
                              const int numero = d.Valor(QStringLiteral("PARCELA")).toInt();
                              // Instalment 0 is the single payment. The others show their last
                              // four digits at most: 12 gives "12ª" and 10003 gives "0003ª".
                              return numero == 0 ? QStringLiteral("Única") : QString::number(numero).right(4) + QStringLiteral("ª");
                          }),
                Calculado(QStringLiteral("STATUSTEXTO"), 20,
                          [](const TConjuntoDados &d) {
                              const QVariant s = d.Valor(QStringLiteral("STATUS"));
                              // Unlike the agreement's situation, a null or out-of-range status
                              // gets a text of its own, so an instalment never touched reads "Sem
                              // Pagamento".
                              if (ValorNulo(s) || s.toInt() < 0 || s.toInt() >= vt_Status_Parcela.Count())
                                  return QStringLiteral("Sem Pagamento");
                              return vt_Status_Parcela.Texto(s.toInt());
                          })},
               {QStringLiteral("VALOR"), QStringLiteral("VLR_PAGO")},
               {QStringLiteral("VENCIMENTO"), QStringLiteral("DATA_PAGTO"), QStringLiteral("DATA_CONTABIL")});
    FParcelas->Abrir();
}

void TF_Manut_Acordos::Filtrar()
{
    // The quick fields and the composer's last condition are passed together. CondicaoFiltroRapido
    // returns the condition and fills valores with the parameters it names, and the two must reach
    // Listar as a pair.
    TFiltroRapidoAcordos filtro;
    filtro.Devedor = edtDevedor->text();
    filtro.Inscricao = edtInscricao->text();
    filtro.Acordo = edtAcordo->text();
    filtro.Aberto = chkAberto->isChecked();
    filtro.ComPagto = chkComPagto->isChecked();
    filtro.Cancelado = chkCancelado->isChecked();
    filtro.Quitado = chkQuitado->isChecked();
    filtro.Composta = FConstrutor->Resultado;
    TValoresSQL valores;
    Listar(CondicaoFiltroRapido(filtro, valores), valores);
}

void TF_Manut_Acordos::Listar(const QString &condicao, const TValoresSQL &valores)
{
    // Closed first, then given its new SQL and parameters, then opened. Each search replaces the
    // whole statement, so nothing of the previous condition carries over.
    FAcordos->Fechar();
    FAcordos->DefinirSQL(SQLListaAcordos(condicao));
    for (const auto &[nome, valor] : valores)
        FAcordos->DefinirParametro(nome, valor);
    FAcordos->Abrir();
    // The first agreement is made current so that the details page has a row to work from right
    // after a search.
    if (FAcordos->Quantidade() > 0)
        grdAcordos->setCurrentIndex(grdAcordos->model()->index(0, 0));
    Botoes();
}

void TF_Manut_Acordos::MostrarDetalhes()
{
    // FCarne is reset before the row is read. With no current row it stays -1, and AbrirParcelas
    // then asks for the instalments of no agreement instead of those of the previous one.
    const int linha = grdAcordos->LinhaAtualOrigem();
    FCarne = -1;
    if (linha >= 0) {
        FAcordos->IrPara(linha);
        FCarne = FAcordos->Valor(QStringLiteral("CARNE")).toInt();
        lblOrigem->setText(FAcordos->Valor(QStringLiteral("D001")).toString().trimmed() + QStringLiteral("  Inscrição Origem: ")
                           + FAcordos->Valor(QStringLiteral("D019")).toString().trimmed());
    }
    AbrirParcelas();
}

void TF_Manut_Acordos::AbrirParcelas()
{
    // The row is noted before the reload, which can lose it, so the clerk stays on the instalment
    // just changed. It is held within the new count: row 5 with only 4 instalments left becomes
    // row 3.
    const int atual = qMax(0, grdParcelas->currentIndex().row());
    FParcelas->Fechar();
    FParcelas->DefinirParametro(QStringLiteral("CARNE"), FCarne);
    FParcelas->Abrir();
    if (FParcelas->Quantidade() > 0)
        grdParcelas->setCurrentIndex(grdParcelas->model()->index(qMin(atual, FParcelas->Quantidade() - 1), 0));
    // Read from the table at each reload and not taken from the list: a save reloads the
    // instalments but not the agreements, so the list's row may still hold the earlier status.
    const QVariant status = ValorUnicoSQL(AliasPadrao, QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = :CARNE"),
                                          {{QStringLiteral("CARNE"), FCarne}});
    lblCarne->setText(FCarne < 0 ? QString()
                                 : QStringLiteral("Carnê %1 - %2").arg(FCarne).arg(vt_Status_Carne.Texto(InteiroOuZero(status))));
    Botoes();
}

// Gives the instalment's REFERENCIAL, its key and not its number within the agreement. -1 means no
// current instalment, which the callers test before they act.
int TF_Manut_Acordos::ParcelaAtual() const
{
    const QVariant ref = ValorParcela(QStringLiteral("REFERENCIAL"));
    return ValorNulo(ref) ? -1 : ref.toInt();
}

QVariant TF_Manut_Acordos::ValorParcela(const QString &campo) const
{
    const int linha = grdParcelas->LinhaAtualOrigem();
    if (linha < 0 || linha >= FParcelas->Quantidade())
        return QVariant();
    // Reading moves the cursor of the shared dataset to the grid's current row, although the
    // method is const. Without it the value would come from whichever row was read last.
    FParcelas->IrPara(linha);
    return FParcelas->Valor(campo);
}

// The window's steps and rules on its record cycle; its buttons are bound
// to the cycle's actions ("Gravar" asks the window's questions before the
// cycle's save).
void TF_Manut_Acordos::LigarCiclo()
{
    using A = TAcaoManutAcordos;
    // The rules get a function and not a copy of the state, so they can ask for the current row,
    // status and choice at the moment they are judged.
    DefinirAcoesManutAcordos(Ciclo(), [this] { return Contexto(); });
    // "Gravar" is allowed exactly when the cycle's own save is. It exists as a separate action so
    // that the button does not reach Salvar without passing the questions.
    Ciclo().DefinirAcao(AcaoGravar, [this](const TSituacaoCadastro &s) {
        return Ciclo().Habilitada(TAcaoCadastro::Salvar, s);
    });
    Ciclo().DefinirGerencia(FGerencia);
    LigarBotao(btnAnterior, A::Anterior);
    LigarBotao(btnProximo, A::Proximo);
    LigarBotao(btnBaixa, TAcaoCadastro::Novo);
    LigarBotao(btnEditar, TAcaoCadastro::Editar);
    // Shown only during an edit, as is "Cancelar". This action gets no step of its own here: the
    // click is connected in MontarDetalhes.
    LigarBotao(btnGravar, AcaoGravar, TVisivel::EmEdicao);
    LigarBotao(btnCancelar, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
    LigarBotao(btnFechar, TAcaoCadastro::Fechar);
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir);
    LigarBotao(btnProcessos, A::Processos);
    LigarBotao(mniIncluirProcesso, A::IncluirProcesso);
    LigarBotao(mniConsultarProcesso, A::ConsultarProcesso);
}

// A save requested through the base window takes the same path as the button, so the confirmations
// are asked there too.
void TF_Manut_Acordos::SalvarAlteracoes()
{
    ExecutarAcao(this, [this] { Gravar(); });
}

TContextoManutAcordos TF_Manut_Acordos::Contexto() const
{
    TContextoManutAcordos c;
    // With no current instalment, or with a null status, toInt gives 0, so the rules see both as
    // status 0.
    c.StatusParcela = ValorParcela(QStringLiteral("STATUS")).toInt();
    // -1 when no row is current. Linhas is 0 while the dataset is closed, as during a reload.
    c.Linha = grdParcelas->currentIndex().row();
    c.Linhas = FParcelas->Ativo() ? FParcelas->Quantidade() : 0;
    c.Restituicao = rbRestituicao->isChecked();
    c.Processo = FProcesso;
    c.ProcessoFeito = FProcessoFeito;
    return c;
}

TAlteracaoStatusAcordo TF_Manut_Acordos::Escolha() const
{
    // LimparEdicao can leave the three buttons unchecked, and that is the case Nenhuma stands for;
    // Gravar refuses it.
    return rbRestituicao->isChecked() ? TAlteracaoStatusAcordo::Restituicao
           : rbAnulada->isChecked()   ? TAlteracaoStatusAcordo::Anulada
           : rbCancelado->isChecked() ? TAlteracaoStatusAcordo::PagamentoCancelado
                                      : TAlteracaoStatusAcordo::Nenhuma;
}

void TF_Manut_Acordos::Baixa()
{
    // The button is bound straight to the cycle's Novo; this entry adds the test that there is an
    // instalment to post.
    if (ParcelaAtual() >= 0)
        Ciclo().Novo();
}

void TF_Manut_Acordos::IniciarInsercao()
{
    // Checked before any field is filled, so an exception raised here leaves the fields as they
    // were.
    VerificarBaixaAcordo(ParcelaAtual());
    edtValor->setText(TextoValor(ValorParcela(QStringLiteral("VALOR")).toDouble()));
    // The proposed payment date comes from the server, so a workstation with a wrong clock does
    // not shift it.
    MostrarDataNoCampo(edtDataPagto, ServerNow().date());
    MostrarDataNoCampo(edtVencimento, ValorParcela(QStringLiteral("VENCIMENTO")).toDateTime().date());
    edtValor->setFocus();
}

void TF_Manut_Acordos::Editar()
{
    if (ParcelaAtual() >= 0)
        Ciclo().Editar();
}

// A carnê gone meanwhile refuses the edit (the cycle stays browsing).
void TF_Manut_Acordos::IniciarEdicao()
{
    // With no agreement chosen the test stops at FCarne and no query runs. Otherwise a count of 0
    // means that the row is gone from KOLT_CARNES.
    if (FCarne < 0 || !ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_CARNES where REFERENCIAL = :CARNE"),
                                     {{QStringLiteral("CARNE"), FCarne}})
                           .toInt())
        throw EKoltErro(QStringLiteral("Não existem Carnê a ser alterado."));
    VerificarAlteracaoAcordo(ParcelaAtual());
    const int status = ValorParcela(QStringLiteral("STATUS")).toInt();
    // Statuses 4 and 5 start from the amount paid and the others from the amount due: an
    // instalment of 100.00 with 90.00 paid shows 90.00 under status 4 and 100.00 under status 1.
    // EscolhaMudou replaces this once a choice is made.
    const bool paga = status == 4 || status == 5;
    edtValor->setText(TextoValor(ValorParcela(paga ? QStringLiteral("VLR_PAGO") : QStringLiteral("VALOR")).toDouble()));
    MostrarDataNoCampo(edtDataPagto, ValorParcela(QStringLiteral("DATA_PAGTO")).toDateTime().date());
    MostrarDataNoCampo(edtVencimento, ValorParcela(QStringLiteral("VENCIMENTO")).toDateTime().date());
}

void TF_Manut_Acordos::EscolhaMudou()
{
    // Runs only when a button becomes checked, so if it is neither of these two it is rbCancelado,
    // which the last label relies on.
    const bool restituicao = rbRestituicao->isChecked();
    const bool anulada = rbAnulada->isChecked();
    lblValor->setText(restituicao ? QStringLiteral("Valor da Restituição.")
                      : anulada   ? QStringLiteral("Valor Anulado.")
                                  : QStringLiteral("Valor Cancelado."));
    // Annulling works on the amount due, the other two on the amount paid. The field is refilled
    // at each choice, so an amount typed before it is lost.
    edtValor->setText(TextoValor(ValorParcela(anulada ? QStringLiteral("VALOR") : QStringLiteral("VLR_PAGO")).toDouble()));
    Botoes();
}

// "Gravar": the window's own questions, then the cycle's save. A refused
// save and a typed date not confirmed leave the edit as it was typed; the
// Part's "Cancelar" answers to its two questions drop it.
void TF_Manut_Acordos::Gravar()
{
    if (!Ciclo().EmEdicao())
        return;
    if (!ConfirmarDatasDigitadas(this))
        return;
    // Kept in a variable because a successful save ends the operation, after which the cycle can
    // no longer tell which kind it was.
    const bool postando = Ciclo().Inserindo();
    if (postando) {
        const double valor = ValorDigitado(edtValor->text());
        // For an instalment of 100.00, 90.00 asks the question while 100.00 or more does not. A 0,
        // which is also what unreadable text gives, goes on to the save without it.
        if (valor > 0 && valor < ValorParcela(QStringLiteral("VALOR")).toDouble()
            && !Dialogos().Pergunta(QStringLiteral("Atenção"),
                                    QStringLiteral("Valor pago é menor que o valor previsto!\r\nConfirma a baixa ?"))) {
            Ciclo().Cancelar();
            return;
        }
    } else {
        // Raised before the confirmation, and as an exception, so the edit stays open and the
        // clerk can still pick a status.
        if (Escolha() == TAlteracaoStatusAcordo::Nenhuma)
            throw EKoltErro(QStringLiteral("Deve-se selecionar o status a ser alterado."));
        if (!Dialogos().Pergunta(QStringLiteral("Confirmação"), QStringLiteral("Confirma Alteração do Status da Parcela ?"))) {
            Ciclo().Cancelar();
            return;
        }
    }
    // Only a status change is announced; a posted payment shows in the reloaded grid alone. The
    // save may also return false, and then nothing is said.
    if (Ciclo().Salvar() && !postando)
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("Alteração efetuada com sucesso !"),
                            IDialogos::TIcone::Informacao);
}

// The cycle's write. A process asked for and not given stops the save
// quietly, with what was typed kept.
void TF_Manut_Acordos::GravarRegistro(TOperacao)
{
    // The key and the amount are taken from the grid and the field at the moment of writing, so
    // the current row must not move during an edit.
    const int parcela = ParcelaAtual();
    const double valor = ValorDigitado(edtValor->text());
    bool gravou = false;
    if (Ciclo().Inserindo()) {
        gravou = BaixaManualAcordo(parcela, valor, DataDoCampo(edtDataPagto));
    } else {
        // The due date is passed on only if the rules left its field enabled. Otherwise an invalid
        // QDate goes in its place, even though the field may show the current due date.
        const QDate vencimento = edtVencimento->isEnabled() ? DataDoCampo(edtVencimento) : QDate();
        gravou = AlterarStatusParcelaAcordo(parcela, Escolha(), valor, vencimento, Titulo);
    }
    // Leaving by an exception keeps RegistroGravado from running, and with it the cleaning of the
    // fields and the reload.
    if (!gravou)
        throw EAbortado(QStringLiteral("Processo não informado: a parcela não foi alterada."));
}

void TF_Manut_Acordos::Cancelar() { Ciclo().Cancelar(); }

void TF_Manut_Acordos::RegistroGravado()
{
    // The fields are cleared first because AbrirParcelas ends in Botoes, which then judges the
    // rules on the cleared choices and on the rows just read.
    LimparEdicao();
    AbrirParcelas();
}

void TF_Manut_Acordos::EdicaoCancelada()
{
    // Nothing was written, so the instalments are not read again.
    LimparEdicao();
}

// What was typed for the ended operation goes with it; "Incluir" waits for
// the list to move.
void TF_Manut_Acordos::LimparEdicao()
{
    // Goes to the rules through Contexto as ProcessoFeito. A click on the grid, "Anterior" or
    // "Próximo" sets it back to false.
    FProcessoFeito = true;
    lblValor->setText(QStringLiteral("Valor Pago"));
    edtValor->clear();
    MostrarDataNoCampo(edtDataPagto, QDate());
    MostrarDataNoCampo(edtVencimento, QDate());
    for (QRadioButton *escolha : {rbRestituicao, rbAnulada, rbCancelado}) {
        // Qt does not let the checked button of an exclusive group be unchecked by itself, so the
        // exclusion is lifted for that moment and then restored.
        escolha->setAutoExclusive(false);
        escolha->setChecked(false);
        escolha->setAutoExclusive(true);
    }
}

void TF_Manut_Acordos::Botoes()
{
    // The cycle has to know whether there are instalments before the buttons are redrawn. A closed
    // dataset counts as empty, and its Quantidade is not asked.
    Ciclo().DefinirListaVazia(!FParcelas->Ativo() || FParcelas->Quantidade() == 0);
    AtualizarBotoes();
}

// The list and the edit's fields from the cycle's rules (the bound buttons
// are drawn by the base).
void TF_Manut_Acordos::EstadoMudou()
{
    // Each control asks the cycle about its own action, so a change in what is allowed belongs in
    // the rules and not here. Nothing is remembered between calls.
    const auto pode = [this](const QString &acao) { return Ciclo().Habilitada(acao); };
    using A = TAcaoManutAcordos;
    grdParcelas->setEnabled(pode(TAcaoCadastro::Lista));
    edtValor->setEnabled(pode(TAcaoCadastro::Detalhes));
    // Two rules govern the amount: Detalhes decides whether the field is active at all, Valor
    // whether it can be typed in. An active field may therefore only show its value.
    edtValor->setReadOnly(!pode(A::Valor));
    edtDataPagto->setEnabled(pode(A::DataPagamento));
    edtVencimento->setEnabled(pode(A::Vencimento));
    // The choices disappear as a group when they do not apply; when they do, the three rules below
    // can still grey out a single one.
    for (QRadioButton *escolha : {rbRestituicao, rbAnulada, rbCancelado})
        escolha->setVisible(pode(A::Escolhas));
    rbRestituicao->setEnabled(pode(A::Restituicao));
    rbAnulada->setEnabled(pode(A::Anulada));
    rbCancelado->setEnabled(pode(A::PagamentoCancelado));
}

void TF_Manut_Acordos::Composicao()
{
    // The result of Executar is not looked at: the text and picture are refreshed and, with
    // FRapido, the search runs again on whatever condition the composer now holds.
    FConstrutor->Executar();
    MostrarFiltroComposto();
    if (FRapido)
        Filtrar();
}

// The composer's readable text, and its button's picture telling whether a
// condition is set.
void TF_Manut_Acordos::MostrarFiltroComposto()
{
    lblFiltro->setText(FConstrutor->LinhaApres);
    // Picture 25 means no condition and 26 a condition set; one made only of blanks counts as
    // none.
    ImgBotao(btnFiltrar, FConstrutor->Resultado.trimmed().isEmpty() ? 25 : 26);
}

void TF_Manut_Acordos::FormShow()
{
    TfrmCicloCadastro::FormShow();
    // Put off until the event loop runs, so that the composer opens over a window already shown
    // and does not hold up FormShow.
    if (FRapido)
        QTimer::singleShot(0, this, [this] { ExecutarAcao(this, [this] { ComposicaoInicial(); }); });
}

void TF_Manut_Acordos::resizeEvent(QResizeEvent *evento)
{
    TfrmCicloCadastro::resizeEvent(evento);
    AjustarGrades();
}

void TF_Manut_Acordos::AjustarGrades()
{
    // Both grids are fitted, the one on the hidden page too, since the window can be resized with
    // either page in front.
    ResizeGrid(*grdAcordos);
    ResizeGrid(*grdParcelas);
}

void TF_Manut_Acordos::ComposicaoInicial()
{
    // Checked again so that a later Filtrar, which reads these boxes even when their panel is
    // hidden, does not narrow the composed search.
    for (QCheckBox *caixa : {chkAberto, chkComPagto, chkCancelado, chkQuitado})
        caixa->setChecked(true);
    const bool executou = FConstrutor->Executar();
    MostrarFiltroComposto();
    // The first list uses the composer's condition alone, without the quick fields. If the
    // composer returns false no query runs and the list stays as it was.
    if (executou)
        Listar(CondicaoComposicaoAcordos(FConstrutor->Resultado), {});
}

void TF_Manut_Acordos::PegarDevedor()
{
    QString nome;
    // The debtor already typed is passed on as the current one, and -1 stands for an empty field.
    const int atual = edtDevedor->text().trimmed().isEmpty() ? -1 : edtDevedor->text().toInt();
    // EscolherPessoa returns a callable that may not be set, so it is tested before the call.
    // Without it, or when the result is not positive, the field keeps its text.
    const int pessoa = TF_CadastroDA::EscolherPessoa() ? TF_CadastroDA::EscolherPessoa()(this, atual, nome) : -1;
    if (pessoa > 0)
        edtDevedor->setText(QString::number(pessoa));
}

void TF_Manut_Acordos::IncluirProcesso()
{
    const int parcela = ParcelaAtual();
    if (parcela < 0)
        return;
    // The process is attached to the instalment by its REFERENCIAL, the same key ConsultarProcesso
    // searches with.
    GravarProcesso(QStringLiteral("KOLT"), parcela, 100, QStringLiteral("PROCESSO"), QString());
}

void TF_Manut_Acordos::ConsultarProcesso()
{
    const int parcela = ParcelaAtual();
    if (parcela < 0)
        return;
    // A new dialog is made for each query and lives on the stack; exec blocks until it is closed,
    // and its dataset goes with it.
    TF_Consulta_Proc consulta(this);
    consulta.Abrir(FCarne, parcela);
    consulta.exec();
}

void TF_Manut_Acordos::Imprimir()
{
    // The page in front decides which grid is printed, and its tab's title goes into the report's
    // name, as in "(Detalhes do Acordo)".
    TGradeKolt *grade = pgcAcordos->currentIndex() == 0 ? grdAcordos : grdParcelas;
    PrintGrid(*grade, QStringLiteral("Relatorio de Manutenção de Acordos (") + pgcAcordos->tabText(pgcAcordos->currentIndex()) + QStringLiteral(")"),
              QString(), true, 30000);
}
