#include "CenarioRemessa.h"

#include "ControleProgresso.h"
#include "FontesRemessa.h"
#include "GeracaoRemessa.h"
#include "ParadaComPergunta.h"
#include "TravaNomeada.h"

#include "FuncoesArquivos.h"

#include <QFileInfo>

#include <future>
#include <thread>

#include <sys/stat.h>

// Runs of a layout over a small register, byte for byte: the lines of each
// section, the jumps, the log, the sequence, a stop and a failure.

namespace {


// A bar whose stop button is pressed once the run has done some rows.
class gr_ProgressoParado : public IControleProgresso
{
public:
    explicit gr_ProgressoParado(int aposItens) : FApos(aposItens) {}
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override { ++FFeitos; }
    void EndProgress() override {}
    bool ParadaSolicitada() const override { return FFeitos >= FApos; }

private:
    int FApos;
    int FFeitos = 0;
};

} // namespace

class GeracaoRemessa : public TesteRemessa
{
protected:
    void SetUp() override
    {
        TesteRemessa::SetUp();
        ASSERT_TRUE(FPasta.isValid());
    }

    TOpcoesGeracaoRemessa Opcoes() const
    {
        TOpcoesGeracaoRemessa o;
        o.Arquivo = QDir(FPasta.path()).filePath(QStringLiteral("REM.rem"));
        o.PastaLog = QDir(FPasta.path()).filePath(QStringLiteral("log"));
        return o;
    }

    TResultadoGeracaoRemessa Gerar(int layout, const TOpcoesGeracaoRemessa &opcoes, IControleProgresso *progresso = nullptr)
    {
        TGeracaoRemessa geracao(FMotor, progresso);
        return geracao.Gerar(layout, TCadastroRemessa::Parametros(layout), opcoes);
    }

    QVariant NSA(int layout)
    {
        return Banco().Valor(QStringLiteral("select NSA from UVE_ARQUIVO_REMESSA where NUM_CONVENIO = %1").arg(layout));
    }

    QTemporaryDir FPasta;
    TMotorRemessa FMotor;
};

// A line per instalment, a total over the whole run in the trailer, text
// constants upper-cased, the debt without instalments logged, NSA stored
// and used by the next run.
TEST_P(GeracaoRemessa, LinhasPorParcelaETotal)
{
    CadastroDividas();
    const int layout = LayoutSimples();
    const TOpcoesGeracaoRemessa opcoes = Opcoes();
    const TResultadoGeracaoRemessa r = Gerar(layout, opcoes);
    ASSERT_TRUE(r.Concluida()) << r.Mensagem.toStdString();
    EXPECT_EQ(rm_Ler(opcoes.Arquivo), rm_Fixture("remessa_simples.txt"));
    EXPECT_EQ(r.Processados, 3);
    EXPECT_EQ(r.Gravados, 4);
    EXPECT_EQ(r.Resumo, QStringLiteral("Total de registros processados: 3\rTotal de registros gravados: 4\r"
                                       "Total de registros não processados por incompatibilidade com o tipo do "
                                       "arquivo: 1\r"));
    EXPECT_TRUE(r.Mensagem.startsWith(QStringLiteral("Processo concluído com sucesso em 00:00:")));
    EXPECT_EQ(r.Log, (QStringList{QString(), QStringLiteral("REGISTROS NÃO CALCULADOS**********"),
                                  QStringLiteral("Referencial: 2")}));
    EXPECT_EQ(rm_Ler(QDir(opcoes.PastaLog).filePath(QStringLiteral("Log do aqruivo remessa BANCO TESTE.txt"))),
              QByteArray("\r\nREGISTROS N\xc3O CALCULADOS**********\r\nReferencial: 2\r\n"));
    EXPECT_EQ(NSA(layout).toInt(), 1);

    EXPECT_EQ(Gerar(layout, opcoes).NSA, 2);
    EXPECT_TRUE(rm_Ler(opcoes.Arquivo).startsWith("CAB0002\r\n"));
}

// The step interpreter: jumps, subroutines, their errors, a loop without
// end, and the output list replacing the file.
TEST_P(GeracaoRemessa, DesviosDoInterpretador)
{
    struct Caso {
        const char *nome;
        QList<TPassoCenario> passos;
        QByteArray arquivo;
        const char *erro;   // the logged description; empty: none
    } casos[] = {
        {"goto para :fim de outra linha",
         {{"AC0001", 5, "T_Saida", "'um'"}, {"AC0001", 10, "", "'::GOTO=fim'"}, {"AC0001", 15, "T_Saida", "'nunca'"},
          {"AC0002", 5, "T_Saida", "'nunca'"}, {"AC0002", 10, ":fim", ""}},
         "UM\r\n", ""},
        {"gosub e return",
         {{"AC0001", 5, "T_X", "'a'"}, {"AC0001", 10, "", "'::GOSUB=SUB'"}, {"AC0001", 15, "T_Saida", "T_X"},
          {"AC0001", 20, "", "'::GOTO=FIM'"}, {"AC0001", 25, ":SUB", ""}, {"AC0001", 30, "T_X", "'b'"},
          {"AC0001", 35, "", "'::RETURN'"}, {"AC0001", 40, ":FIM", ""}},
         "B\r\n", ""},
        {"goto indefinido",
         {{"AC0001", 5, "T_Saida", "'a'"}, {"AC0001", 10, "", "'::GOTO=NADA'"}}, "", "GOTO para local indefinido"},
        {"gosub indefinido", {{"AC0001", 5, "", "'::GOSUB=NADA'"}}, "", "GOSUB para local indefinido"},
        {"return sem chamada", {{"AC0001", 5, "T_Saida", "'a'"}, {"AC0001", 10, "", "'::RETURN'"}}, "", "Estouro de pilha"},
        {"laço sem fim", {{"AC0001", 5, ":L", ""}, {"AC0001", 10, "", "'::goto=l'"}}, "",
         "Foram executados mais de 1000000 passos: desvio sem fim."},
        {"GravarRemessa substitui o arquivo",
         {{"AC0001", 5, "T_Saida", "'cab'"}, {"AC0001", 10, "", "GravarRemessa('so esta'; 0)"},
          {"AC0002", 5, "T_Saida", "'outra'"}},
         "SO ESTA\r\n", ""},
    };
    int layout = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Layout(++layout, 2, 0, 0);
        Passos(layout, c.passos);
        TOpcoesGeracaoRemessa opcoes = Opcoes();
        opcoes.Arquivo = QDir(FPasta.path()).filePath(QStringLiteral("caso%1.rem").arg(layout));
        const TResultadoGeracaoRemessa r = Gerar(layout, opcoes);
        ASSERT_TRUE(r.Concluida());
        EXPECT_EQ(rm_Ler(opcoes.Arquivo), c.arquivo);
        if (*c.erro) {
            ASSERT_EQ(r.Log.size(), 5);
            EXPECT_EQ(r.Log.at(0), QStringLiteral("REGISTROS COM ERRO****************"));
            EXPECT_EQ(r.Log.at(3), QStringLiteral("Descrição do Erro: ") + QString::fromUtf8(c.erro));
            EXPECT_EQ(r.ComErro, 1);
        } else {
            EXPECT_TRUE(r.Log.isEmpty()) << r.Log.join(u'|').toStdString();
        }
    }
}

// A detail step that fails on one instalment ends that row's pass: its
// earlier line stays, the other rows go on, the row is counted and logged
// with the step.
TEST_P(GeracaoRemessa, LinhaComErro)
{
    CadastroDividas();
    Layout(1, 0, 1, 0);
    Passos(1, {{"DT0001", 5, "T_Saida", "'p' + StrZero(CA_PARCELA; 1) + Str(2 / (2 - CA_PARCELA))"}});
    const TResultadoGeracaoRemessa r = Gerar(1, Opcoes());
    ASSERT_TRUE(r.Concluida());
    EXPECT_EQ(rm_Ler(Opcoes().Arquivo), QByteArray("P12\r\nP01\r\n"));
    EXPECT_EQ(r.ComErro, 1);
    EXPECT_TRUE(r.Resumo.contains(QStringLiteral("Total de registros com erro: 1\r")));
    ASSERT_GE(r.Log.size(), 5);
    EXPECT_EQ(r.Log.mid(1, 2), (QStringList{QStringLiteral("Inscrição Cadastral: 1"), QStringLiteral("Passo: 5")}));
}

// The clerk stops the run and confirms: no file, NSA as it was; a database
// error on the third row, or a file that cannot be written, ends the run
// the same way.
TEST_P(GeracaoRemessa, ParadaEFalhaNaoDeixamArquivo)
{
    CadastroDividas();
    const int layout = LayoutSimples();
    const TOpcoesGeracaoRemessa opcoes = Opcoes();

    gr_ProgressoParado barra(1);
    TParadaComPergunta parada(&barra, QStringLiteral("Atenção!!!"), QStringLiteral("Deseja cancelar o processo ?"), [] {});
    FDialogos.respostas.enqueue(true);
    const TResultadoGeracaoRemessa cancelada = Gerar(layout, opcoes, &parada);
    EXPECT_TRUE(cancelada.Cancelada);
    EXPECT_EQ(cancelada.Mensagem, QStringLiteral("Operação cancelada pelo usuário!"));
    EXPECT_EQ(FDialogos.perguntas, QStringList{QStringLiteral("Deseja cancelar o processo ?")});
    EXPECT_FALSE(QFile::exists(opcoes.Arquivo));
    EXPECT_TRUE(NSA(layout).isNull() || NSA(layout).toString().isEmpty());

    TOpcoesGeracaoRemessa falha = opcoes;
    falha.FiltroParcelas = QStringLiteral("1 / (carne.AVISO - 3) <> 0");
    const TResultadoGeracaoRemessa r = Gerar(layout, falha);
    EXPECT_FALSE(r.Concluida());
    EXPECT_FALSE(r.Cancelada);
    EXPECT_FALSE(r.Erro.isEmpty());
    EXPECT_FALSE(QFile::exists(opcoes.Arquivo));
    EXPECT_TRUE(NSA(layout).isNull() || NSA(layout).toString().isEmpty());

    // A file that cannot be written (a missing folder, a folder, a pipe)
    // undoes the run: NSA keeps its value, the bank sees no gap.
    const QDir pasta(QFileInfo(opcoes.Arquivo).absolutePath());
    ASSERT_TRUE(pasta.mkdir(QStringLiteral("pasta.rem")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta.filePath(QStringLiteral("fifo.rem"))).constData(), 0600), 0);
    for (const char *destino : {"nao/existe.rem", "pasta.rem", "fifo.rem"}) {
        SCOPED_TRACE(destino);
        TOpcoesGeracaoRemessa invalido = opcoes;
        invalido.Arquivo = pasta.filePath(QLatin1String(destino));
        EXPECT_THROW(Gerar(layout, invalido), EArquivoNaoGravado);
        EXPECT_TRUE(NSA(layout).isNull() || NSA(layout).toString().isEmpty());
    }
    EXPECT_FALSE(QFileInfo(pasta.filePath(QStringLiteral("fifo.rem"))).isFile());

    // The same run without the failing filter is whole, and leaves no
    // temporary file beside it.
    EXPECT_TRUE(Gerar(layout, opcoes).Concluida());
    EXPECT_EQ(NSA(layout).toInt(), 1);
    EXPECT_EQ(pasta.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
              (QStringList{QStringLiteral("fifo.rem"), QStringLiteral("REM.rem")}));
}

// While another station runs a layout, a run of it is refused at once.
TEST_P(GeracaoRemessa, OutraEstacaoGerando)
{
    const int layout = LayoutSimples();
    const TParametrosConexao parametros = Banco().Parametros();
    std::promise<void> travado;
    std::promise<void> liberar;
    std::shared_future<void> sinal = liberar.get_future().share();
    std::thread outra([&] {
        const QString nome = QStringLiteral("kolt_teste_remessa_estacao");
        try {
            AbrirConexao(nome, parametros);
            TTransacao transacao(nome);
            TravarNome(nome, TGeracaoRemessa::Trava(layout));
            travado.set_value();
            sinal.wait();
        } catch (const EKoltErro &) {
            travado.set_value();
        }
        RemoverConexao(nome);
    });
    travado.get_future().wait();
    QString recusa;
    try {
        Gerar(layout, Opcoes());
    } catch (const ERecusa &e) {
        recusa = e.Mensagem();
    }
    liberar.set_value();
    outra.join();
    EXPECT_EQ(recusa, TGeracaoRemessa::AvisoEmUso);
    EXPECT_TRUE(Gerar(layout, Opcoes()).Concluida());
}

// The instalment filter: a valid one narrows the grid and is audited; one
// the database refuses is told, audited and dropped, and a run then sees
// every instalment.
TEST_P(GeracaoRemessa, FiltroDeParcelas)
{
    CadastroDividas();
    TParcelasRemessa parcelas(QStringLiteral("Arquivo Remessa"), QStringLiteral("KOLT_PESQ_REMES"));
    parcelas.Abrir(1);
    EXPECT_EQ(parcelas.Dados().Quantidade(), 3);
    EXPECT_EQ(parcelas.Dados().Valor(QStringLiteral("C_Parcela")).toString(), QStringLiteral("1ª"));
    EXPECT_EQ(parcelas.Dados().Valor(QStringLiteral("C_Status_Parcela")).toString(),
              TextoStatusParcelaRemessa(parcelas.Dados().Valor(QStringLiteral("STATUS_1"))));
    EXPECT_EQ(TextoStatusParcelaRemessa(QVariant()), QStringLiteral("Sem Pagamento"));
    EXPECT_TRUE(parcelas.Dados()
                    .Valor(QStringLiteral("C_Aviso"))
                    .toString()
                    .startsWith(parcelas.Dados().Valor(QStringLiteral("AVISO")).toString() + QStringLiteral(" - ")));
    EXPECT_TRUE(parcelas.AplicarFiltro(QStringLiteral("parcela.parcela = 2")));
    EXPECT_EQ(parcelas.Dados().Quantidade(), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Formulário: Arquivo Remessa || "
                                    "Ativou o Filtro \"parcela.parcela = 2\". Resultado: 1 Registro(s).'")),
              1);

    // Refused for the window's error boundary to show; the logic shows nothing.
    QString recusa;
    try {
        parcelas.AplicarFiltro(QStringLiteral("parcela.nao_existe = 1"));
    } catch (const ERecusa &e) {
        recusa = e.Mensagem();
    }
    EXPECT_EQ(recusa, QStringLiteral("Construção de Filtro Inválido! "));
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
    EXPECT_TRUE(parcelas.Filtro().isEmpty());
    EXPECT_EQ(parcelas.Dados().Quantidade(), 3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Formulário: Arquivo Remessa || "
                                    "Construção do Filtro Inválido! O Filtro foi Desativado.'")),
              1);

    const int layout = LayoutSimples();
    TOpcoesGeracaoRemessa opcoes = Opcoes();
    opcoes.FiltroParcelas = parcelas.Filtro();
    EXPECT_EQ(Gerar(layout, opcoes).Gravados, 4);
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeracaoRemessa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
