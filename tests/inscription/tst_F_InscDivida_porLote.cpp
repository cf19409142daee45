// The batch inscription window over the shared data set: one carnê run and
// one fines run as a clerk makes them, the selection dialog answered by
// the test and the process dialog by script.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "F_Filtra_Carne_PorLote.h"
#include "F_InscDivida_porLote.h"
#include "Fabricas.h"
#include "AberturaArquivo.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaProcessoTeste.h"
#include "ParametroTeste.h"
#include "Parametros.h"
#include "TravaFechamento.h"
#include "ProcessoOcorrencia.h"
#include "ServicosDicionario.h"
#include "Win1252.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTime>

#include <functional>
#include <memory>

namespace {

class InscDividaPorLote : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        Info.Data = QDate(2024, 5, 20);
        Dados = std::make_unique<TDadosTeste>(AliasPadrao);
        // An open book of the origin modules; the runs go to friendly
        // collection, so no page of it is taken.
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, TIPO_LIVRO, DESCRICAO) "
                                        "values (900, 1, 2024, 'A', 'D', 'Livro do lote')"));
        for (const char *modulo : {"IPTU", "WEXL"})
            Banco().Executar(QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (900, '%1')")
                                 .arg(QLatin1String(modulo)));
        for (const auto &[codigo, valor] : {std::pair{"NUMLIVOB", "1"}, std::pair{"OCINDINS", "N"},
                                            std::pair{"INFPD031", "N"}, std::pair{"INSDEVCC", "0"}})
            Parametro(QStringLiteral("KOLT"), QLatin1String(codigo), QLatin1String(valor));
        Parametro(QStringLiteral("WEXL"), QStringLiteral("HABILNDC"), QStringLiteral("S"));
        Parametro(QStringLiteral("WEXL"), QStringLiteral("UNF_UFIR"), QStringLiteral("UFIR"));
    }
    void TearDown() override
    {
        TFabrica<ISelecaoInscricaoLote>::Remover();
        TFabrica<IVisualizacaoImpressao>::Remover();
        TFabrica<IEscolhaArquivoExportacao>::Remover();
        TFabrica<IAberturaArquivo>::Remover();
        Info = FInfo;
        Dados.reset();
        TesteBancoDividas::TearDown();
    }
    void Parametro(const QString &modulo, const QString &codigo, const QString &valor)
    {
        GravarParametroTeste(modulo, codigo, valor);
    }
    // The selection dialog answered as the clerk would: the module, then
    // whatever else escolher sets, then "&Filtrar".
    void Selecionar(const QString &modulo, std::function<void(TF_Filtra_Carne_PorLote &)> escolher = {})
    {
        TFabrica<ISelecaoInscricaoLote>::RegistrarChamada([modulo, escolher](TF_Filtra_Carne_PorLote &dialogo) {
            dialogo.CB_TipoLancamento->setCurrentText(modulo);
            if (escolher)
                escolher(dialogo);
            dialogo.BT_Ok->click();
            return dialogo.result() == QDialog::Accepted;
        });
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
    void Retratar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    }

    // The value of a field of the grid's row, by the field's name.
    static QVariant Celula(const TGradeKolt &grade, int linha, const QString &campo)
    {
        return grade.model()->index(linha, ColunaGradePorNome(grade, campo)).data(Qt::DisplayRole);
    }

    std::unique_ptr<TDadosTeste> Dados;
    TInfo FInfo;
};

// Two overdue IPTU carnês beside the data set's own (which has no open
// instalment): the list, one run whose log holds a row per carnê, the
// debt of the good one written without book, the other refused for its
// status, and closing refused while the run goes on.
TEST_P(InscDividaPorLote, ExecutaCarnesDoConjunto)
{
    // The year's data of the data set's property with an owner.
    const int dono = Contar(QStringLiteral("select min(DEVEDOR) from IPTU_CARNES"));
    const int imovel = Contar(QStringLiteral("select min(REFERENCIAL) from DRYX_IMOVEIS where I001 = %1").arg(dono));
    Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, I000, COMPETENCIA) "
                                    "values (9001, %1, '01.009.001', '2019')")
                         .arg(imovel));
    QList<int> carnes;
    for (const int status : {3, 5}) {
        TCarneTeste c;
        c.Dados = 9001;
        c.Competencia = QStringLiteral("2019");
        c.Status = status;
        c.Devedor = dono;
        c.TipoCarne = status == 3 ? 16 : 1;
        carnes.append(Dados->Carne(c));
        Dados->Parcela(QStringLiteral("IPTU"), carnes.last(), 1, QDate(2024, 3, 10), 80.00, 0);
    }
    Selecionar(QStringLiteral("IPTU"), [](TF_Filtra_Carne_PorLote &d) {
        d.CBO_Comp->setCurrentIndex(0);   // "Todas"
        d.cb_parcelas->setCurrentIndex(ModoInscricaoLote::TodasParcelas);
    });
    TDialogosTeste dialogos;
    TF_InscDivida_porLote janela;
    janela.resize(1000, 600);
    janela.show();
    QCoreApplication::processEvents();   // the opening, queued by the show
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Enviar para Cobrança Amigável em Lote"));
    EXPECT_TRUE(janela.lbLivro->text().isEmpty());
    EXPECT_EQ(janela.Livro, -1);
    ASSERT_EQ(janela.TotalEncontrado, 2);
    EXPECT_EQ(janela.lbTotal->text(), QString::number(janela.TotalEncontrado));
    EXPECT_TRUE(janela.BT_Inscrever->isEnabled());
    EXPECT_FALSE(janela.pgcCarnes->isTabVisible(1));
    // The carnê kind by its name.
    EXPECT_EQ(Celula(*janela.grdCarnes, 0, QStringLiteral("DESC_TIPOCARNE")).toString(), QStringLiteral("Inicial Retroativo"));
    EXPECT_EQ(Celula(*janela.grdCarnes, 1, QStringLiteral("DESC_TIPOCARNE")).toString(), QStringLiteral("Inicial"));
    Retratar(janela, QStringLiteral("F_InscDivida_porLote_carnes"));

    // The list printed under the title of the destination and module.
    QList<TImpressaoGrade> impressoes;
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada(
        [&](QWidget *, const TImpressaoGrade &impressao) { impressoes.append(impressao); });
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->btnImprimir->click(); });
    janela.btnImprimirGridCarnes->click();
    ASSERT_EQ(impressoes.size(), 1);
    EXPECT_TRUE(impressoes.at(0).Cabecalho.Centro.contains(
        QStringLiteral("Listagem de Carnês para Envio a Cobrança Amigável em Lote - IPTU")))
        << impressoes.at(0).Cabecalho.Centro.toStdString();
    EXPECT_EQ(impressoes.at(0).Linhas.size(), 2);

    const int dividasAntes = Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA"));
    // "Cancelar" in the process dialog: nothing written, nothing said, and
    // the list is back as it was.
    {
        TJanelaProcessoTeste cancelado;
        janela.BT_Inscrever->click();
        EXPECT_EQ(cancelado.pedidos.size(), 1);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), dividasAntes);
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
        EXPECT_TRUE(janela.pgcCarnes->isTabVisible(0));
        EXPECT_FALSE(janela.pgcCarnes->isTabVisible(1));
        EXPECT_EQ(janela.TotalEncontrado, 2);
        EXPECT_TRUE(janela.BT_Inscrever->isEnabled());
        EXPECT_TRUE(janela.BT_Fechar->isEnabled());
    }
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    bool fecharHabilitado = true;
    bool executarHabilitado = true;
    bool imprimirOuSalvarHabilitado = true;
    QString contador;
    QString textoBarra;
    bool pararHabilitado = false;
    bool fechou = false;
    processo.antes = [&] {
        fecharHabilitado = janela.BT_Fechar->isEnabled();
        executarHabilitado = janela.BT_Inscrever->isEnabled();
        imprimirOuSalvarHabilitado = janela.btnImprimirGridCarnes->isEnabled() || janela.bt_salvar->isEnabled();
        contador = janela.lbTotal->text();
        textoBarra = janela.pbProgresso->format();
        pararHabilitado = janela.btParar->isVisible() && janela.btParar->isEnabled();
        Retratar(janela, QStringLiteral("F_InscDivida_porLote_execucao"));
        fechou = janela.close();
    };
    // The lower bar reaches its end once per carnê.
    int parcelasCompletas = 0;
    QObject::connect(janela.pbParcelas, &QProgressBar::valueChanged, &janela, [&](int valor) {
        if (valor > 0 && valor == janela.pbParcelas->maximum())
            ++parcelasCompletas;
    });
    janela.BT_Inscrever->click();
    EXPECT_EQ(processo.pedidos.size(), 1);
    EXPECT_FALSE(fecharHabilitado);
    EXPECT_FALSE(executarHabilitado);
    EXPECT_FALSE(imprimirOuSalvarHabilitado);
    EXPECT_EQ(contador, QStringLiteral("0")) << "the counter follows the rows done";
    EXPECT_TRUE(textoBarra.startsWith(QStringLiteral("Inscrevendo em Dìvida - "))) << textoBarra.toStdString();
    EXPECT_TRUE(pararHabilitado) << "no stop control during the run";
    EXPECT_FALSE(janela.btParar->isEnabled());
    EXPECT_EQ(parcelasCompletas, 2);
    EXPECT_FALSE(fechou) << "a janela fechou durante a execução";
    EXPECT_TRUE(janela.isVisible());

    // The log: one row per carnê, the debts of the positive ones written.
    const QAbstractItemModel *log = janela.grdLog->model();
    ASSERT_EQ(log->rowCount(), 2);
    const auto celula = [log](int linha, int coluna) { return log->index(linha, coluna).data(Qt::EditRole); };
    EXPECT_EQ(celula(0, 0).toInt(), carnes.at(0));
    const int divida = celula(0, 1).toInt();
    EXPECT_GT(divida, 0);
    EXPECT_EQ(celula(0, 3).toString(), QStringLiteral("Carnê OK"));
    EXPECT_EQ(celula(1, 0).toInt(), carnes.at(1));
    EXPECT_EQ(celula(1, 1).toInt(), -3);
    EXPECT_EQ(celula(1, 3).toString(), QStringLiteral("Carne com status inválido para inscrição na dívida"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D000 = %1 and D002 is null").arg(divida)), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), dividasAntes + 1);
    // The close tried during the run was refused with the lock's warning.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.first().texto, TTravaFechamento::Aviso);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Inscrição em lote"));
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(
        QStringLiteral("1 carnês inscrito(s) em dívida\n1 carnês que não forão inscritos em dívida\nTempo de processamento: ")))
        << dialogos.mensagens.last().texto.toStdString();
    // After the run only the log, its export and closing stay.
    EXPECT_TRUE(janela.pgcCarnes->isTabVisible(1));
    EXPECT_FALSE(janela.BT_Inscrever->isEnabled());
    EXPECT_FALSE(janela.BT_Filtrar->isEnabled());
    EXPECT_FALSE(janela.btnVoltar->isEnabled());
    EXPECT_FALSE(janela.btnImprimirGridCarnes->isEnabled());
    EXPECT_TRUE(janela.BT_Fechar->isEnabled());
    EXPECT_TRUE(janela.bt_salvar->isVisible() && janela.bt_salvar->isEnabled());
    EXPECT_EQ(janela.lbTotal->text(), QStringLiteral("2"));
    EXPECT_FALSE(janela.btParar->isVisible());
    // The log keeps its own columns in its own order, whatever layout the
    // list's grid left.
    EXPECT_EQ(janela.grdLog->horizontalHeader()->logicalIndex(0), ColunaGradePorNome(*janela.grdLog, QStringLiteral("ID_CARNE")));
    QCoreApplication::processEvents();   // the layout without the hidden bars
    Retratar(janela, QStringLiteral("F_InscDivida_porLote_log"));

    // "&Salvar" exports the log to a spreadsheet, proposed as XLS, and opens it.
    const auto pasta = PastaTemporariaTeste(QStringLiteral("log-lote"));
    const QString planilha = pasta->filePath(QStringLiteral("Consulta.xls"));
    QString proposta;
    TFabrica<IEscolhaArquivoExportacao>::RegistrarChamada([&](QWidget *, TTipoGrade, const QString &extensao) {
        proposta = extensao;
        return planilha;
    });
    QStringList abertos;
    TFabrica<IAberturaArquivo>::RegistrarChamada([&](const QString &arquivo) {
        abertos.append(arquivo);
        return true;
    });
    janela.bt_salvar->click();
    EXPECT_EQ(proposta.toUpper(), QStringLiteral("XLS"));
    EXPECT_EQ(abertos, QStringList{planilha});
    QFile exportado(planilha);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    const QByteArray conteudo = exportado.readAll();
    const QString texto = QString::fromUtf8(conteudo) + DeWin1252(conteudo);
    for (const QString &esperado : {QStringLiteral("Ref. Dívida / Código Erro"), QStringLiteral("Carnê OK"),
                                    QStringLiteral("Carne com status inválido para inscrição na dívida"),
                                    QString::number(divida)})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
    EXPECT_EQ(dialogos.mensagens.size(), 2) << dialogos.mensagens.last().texto.toStdString();
}

// "Parar" during a run, confirmed, stops it before the next carnê: the
// carnê under way is inscribed and logged, the next one is not touched.
TEST_P(InscDividaPorLote, PararEntreCarnes)
{
    const int dono = Contar(QStringLiteral("select min(DEVEDOR) from IPTU_CARNES"));
    const int imovel = Contar(QStringLiteral("select min(REFERENCIAL) from DRYX_IMOVEIS where I001 = %1").arg(dono));
    Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, I000, COMPETENCIA) "
                                    "values (9001, %1, '01.009.001', '2019')")
                         .arg(imovel));
    for (int i = 0; i < 2; ++i) {
        TCarneTeste c;
        c.Dados = 9001;
        c.Competencia = QStringLiteral("2019");
        c.Status = 3;
        c.Devedor = dono;
        Dados->Parcela(QStringLiteral("IPTU"), Dados->Carne(c), 1, QDate(2024, 3, 10), 80.00, 0);
    }
    Selecionar(QStringLiteral("IPTU"), [](TF_Filtra_Carne_PorLote &d) {
        d.CBO_Comp->setCurrentIndex(0);
        d.cb_parcelas->setCurrentIndex(ModoInscricaoLote::TodasParcelas);
    });
    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);   // "Deseja Encerrar o Processamento?"
    TF_InscDivida_porLote janela;
    janela.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(janela.TotalEncontrado, 2);
    const int dividasAntes = Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA"));
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    processo.antes = [&] { janela.btParar->click(); };
    janela.BT_Inscrever->click();
    EXPECT_EQ(janela.grdLog->model()->rowCount(), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), dividasAntes + 1);
    EXPECT_TRUE(janela.BT_Fechar->isEnabled());
}

// The register filter narrows the list to the carnês of the registers it
// keeps; its references to the carnê are read as the data table's link to
// the register; an empty filter lists all again. In mode 1 the lower bar
// counts the overdue instalments gathered for each carnê.
TEST_P(InscDividaPorLote, FiltroDoCadastroEBarraDeParcelas)
{
    const int dono = Contar(QStringLiteral("select min(DEVEDOR) from IPTU_CARNES"));
    QList<int> imoveis, carnes;
    for (int i = 0; i < 2; ++i) {
        imoveis.append(Dados->Imovel(QStringLiteral("09.009.00%1").arg(i), dono));
        Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, I000, COMPETENCIA) "
                                        "values (%1, %2, '09.009.00%3', '2019')")
                             .arg(9101 + i)
                             .arg(imoveis.last())
                             .arg(i));
        TCarneTeste c;
        c.Dados = 9101 + i;
        c.Competencia = QStringLiteral("2019");
        c.Status = 3;
        c.Devedor = dono;
        carnes.append(Dados->Carne(c));
        for (int parcela = 1; parcela <= 3; ++parcela)
            Dados->Parcela(QStringLiteral("IPTU"), carnes.last(), parcela, QDate(2024, parcela, 10), 50.00, 0);
    }
    Selecionar(QStringLiteral("IPTU"), [](TF_Filtra_Carne_PorLote &d) {
        d.CBO_Comp->setCurrentIndex(0);   // "Todas"
        d.cb_parcelas->setCurrentIndex(ModoInscricaoLote::ParcelasVencidas);
    });
    TDialogosTeste dialogos;
    TF_InscDivida_porLote janela;
    janela.show();
    QCoreApplication::processEvents();   // the opening, queued by the show
    ASSERT_EQ(janela.TotalEncontrado, 2);

    QAction *cadastro = nullptr;
    for (QAction *acao : janela.BT_Filtrar->menu()->actions())
        if (acao->text() == QStringLiteral("Cadastro"))
            cadastro = acao;
    ASSERT_NE(cadastro, nullptr);
    const auto filtrar = [&](const QString &condicao) {
        TFabrica<IDialogoFiltro>::RegistrarChamada([condicao](TConstrutorDeFiltro &construtor) {
            construtor.LinhaRetornoSQL = condicao;
            construtor.LinhaApres = condicao;
            construtor.AcaoBotao = 1;
        });
        cadastro->trigger();
        TFabrica<IDialogoFiltro>::Remover();
        QList<int> listados;
        const QAbstractItemModel *grade = janela.grdCarnes->model();
        for (int linha = 0; linha < grade->rowCount(); ++linha)
            listados.append(grade->index(linha, 1).data(Qt::EditRole).toInt());
        return listados;
    };
    struct Caso
    {
        const char *nome;
        QString condicao;
        QList<int> esperados;
    };
    const Caso casos[] = {
        {"o cadastro", QStringLiteral("A.REFERENCIAL = %1").arg(imoveis.at(0)), {carnes.at(0)}},
        {"o carnê lido como o cadastro", QStringLiteral("CR.Referencial = %1").arg(imoveis.at(1)), {carnes.at(1)}},
        {"sem filtro", QString(), carnes},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(filtrar(c.condicao), c.esperados);
        EXPECT_EQ(janela.lbTotal->text(), QString::number(c.esperados.size()));
        EXPECT_EQ(janela.TotalEncontrado, int(c.esperados.size()));
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();

    // The run of mode 1: the lower bar went over the carnê's three overdue
    // instalments under its own text.
    filtrar(QStringLiteral("A.REFERENCIAL = %1").arg(imoveis.at(0)));
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    QStringList textosParcelas;
    QObject::connect(janela.pbParcelas, &QProgressBar::valueChanged, &janela,
                     [&] { textosParcelas.append(janela.pbParcelas->format()); });
    janela.BT_Inscrever->click();
    ASSERT_EQ(janela.grdLog->model()->rowCount(), 1);
    EXPECT_GT(janela.grdLog->model()->index(0, 1).data(Qt::EditRole).toInt(), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL_CARNE = %1 and STATUS = 11")
                         .arg(carnes.at(0))),
              3);
    ASSERT_FALSE(textosParcelas.isEmpty());
    EXPECT_TRUE(textosParcelas.last().startsWith(QStringLiteral("Agrupando parcelas"))) << textosParcelas.last().toStdString();
    EXPECT_EQ(janela.pbParcelas->maximum(), 3);
    EXPECT_EQ(janela.pbParcelas->value(), 3);
}

// The selection dialog cancelled, or an opening that fails, closes the
// window without listing: at its opening and on "&Voltar" after a list.
TEST_P(InscDividaPorLote, AberturaCanceladaOuFalhaFechaAJanela)
{
    struct Caso
    {
        const char *nome;
        bool voltar;            // first a list, then "&Voltar"
        bool falha;             // the opening fails instead of being cancelled
    };
    const Caso casos[] = {
        {"cancelada ao abrir", false, false},
        {"falha ao abrir", false, true},
        {"cancelada ao voltar", true, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TDialogosTeste dialogos;
        const auto abrir = [&c](TF_Filtra_Carne_PorLote &) -> bool {
            if (c.falha)
                throw EKoltErro(QStringLiteral("Lista indisponível"));
            return false;
        };
        if (c.voltar)
            Selecionar(QStringLiteral("IPTU"));
        else
            TFabrica<ISelecaoInscricaoLote>::RegistrarChamada(abrir);
        auto *janela = new TF_InscDivida_porLote;
        QPointer<TF_InscDivida_porLote> vigia(janela);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
        QCoreApplication::processEvents();
        if (c.voltar) {
            ASSERT_TRUE(janela->isVisible());
            EXPECT_TRUE(janela->btnVoltar->isEnabled());
            TFabrica<ISelecaoInscricaoLote>::RegistrarChamada(abrir);
            janela->btnVoltar->click();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vigia.isNull() || !vigia->isVisible());
        delete vigia.data();
        if (c.falha) {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Lista indisponível"));
        } else {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
        }
    }
}

// The fines of the infraction period: the plate under its mask, one run,
// the fine inscribed and gone from the list, the memo saved as text.
TEST_P(InscDividaPorLote, ExecutaMultas)
{
    Dados->ColunasValorMultas();
    const int pessoa = Dados->Pessoa(QStringLiteral("Dono da Multa"));
    const int multa = Dados->MultaValorada(pessoa, QStringLiteral("R777"), QDateTime(QDate(2024, 1, 31), QTime(23, 30)),
                                           10, 0.5, 101.25);
    Banco().Executar(QStringLiteral("update WEXL_MULTAS set PLACA_VEICULO = 'ABC1234' where ID_MULTA = %1").arg(multa));
    Selecionar(QStringLiteral("WEXL"), [](TF_Filtra_Carne_PorLote &d) {
        MostrarDataNoCampo(d.DateEdit1, QDate(2024, 1, 1));
        MostrarDataNoCampo(d.DateEdit3, QDate(2024, 1, 31));
    });
    TDialogosTeste dialogos;
    TF_InscDivida_porLote janela;
    janela.resize(1000, 600);
    janela.show();
    QCoreApplication::processEvents();   // the opening, queued by the show
    ASSERT_EQ(janela.lbTotalMultas->text(), QStringLiteral("1"));
    const QAbstractItemModel *multas = janela.grdMultas->model();
    EXPECT_EQ(multas->index(0, 1).data().toString(), QStringLiteral("ABC-1234"));
    EXPECT_DOUBLE_EQ(multas->index(0, 9).data(Qt::EditRole).toDouble(), 50.63);
    Retratar(janela, QStringLiteral("F_InscDivida_porLote_multas"));

    // With a process asked for every fine, the clerk tries to close the
    // window while it is up: refused, and the memo already tells the run.
    Parametro(QStringLiteral("KOLT"), QStringLiteral("INFPD031"), QStringLiteral("S"));
    TJanelaProcessoTeste processo;
    processo.AceitarSempre(QStringLiteral("10"), QStringLiteral("2024"));
    bool fechou = false;
    QString memoDurante;
    bool salvarDurante = true;
    processo.antes = [&] {
        memoDurante = janela.mmOcorrencias->toPlainText();
        salvarDurante = janela.btSalvarLogMultas->isEnabled() || janela.btnImprimirGridMultas->isEnabled();
        fechou = janela.close();
    };
    janela.btInscreverMultas->click();
    EXPECT_EQ(processo.pedidos.size(), 1);
    EXPECT_FALSE(fechou);
    EXPECT_FALSE(salvarDurante);
    EXPECT_TRUE(memoDurante.endsWith(QStringLiteral("Percorrendo multas selecionadas..."))) << memoDurante.toStdString();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.first().texto, TTravaFechamento::Aviso);
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("1 multa inscrita em dívida\n")))
        << dialogos.mensagens.last().texto.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("select ST_MULTA from WEXL_MULTAS where ID_MULTA = %1").arg(multa)), 4);
    EXPECT_EQ(janela.grdMultas->model()->rowCount(), 0);
    EXPECT_FALSE(janela.btInscreverMultas->isEnabled());
    EXPECT_FALSE(janela.btnImprimirGridMultas->isEnabled());
    EXPECT_TRUE(janela.btnFecharMultas->isEnabled());
    EXPECT_TRUE(janela.btSalvarLogMultas->isVisible() && janela.btSalvarLogMultas->isEnabled());
    Retratar(janela, QStringLiteral("F_InscDivida_porLote_multas_erros"));

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("log.txt"));
    janela.SalvarMemo(arquivo);
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), ParaWin1252(QStringLiteral("Inicializando transação...\r\nDesligando controles...\r\n"
                                                        "Posicionando no primeiro registro da tabela...\r\n"
                                                        "Percorrendo multas selecionadas...\r\n"
                                                        "Finalizando transação e concluindo gravações...\r\n")));
    // A file that cannot be written is refused; nothing half written.
    EXPECT_THROW(janela.SalvarMemo(pasta.filePath(QStringLiteral("nao/existe/log.txt"))), EKoltErro);
}

INSTANTIATE_TEST_SUITE_P(Servidores, InscDividaPorLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
