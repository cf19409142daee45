#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DialogosTeste.h"
#include "DocumentosDigitalizados.h"
#include "DocumentosOcorrencia.h"
#include "FuncoesArquivos.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "OcorrenciaLoop.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQueue>
#include <QTemporaryDir>

namespace {

// The process dialog answering from a script.
class Processos : public TesteBanco
{
protected:
    // Sets a parameter whether or not the module's declarations wrote its
    // row; a null value leaves it without a row.
    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        if (valor.isNull())
            return;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                  "DECIMAIS, VALOR) values ('KOLT', :P, '', 'I', 1, 0, :V)"));
        c.Vincular(QStringLiteral("P"), codigo);
        c.Vincular(QStringLiteral("V"), valor);
        c.Executar();
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    QString Arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = FPasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    QTemporaryDir FPasta;
};

// The origin kind comes from the system code; the two recorders read the
// ranges above 250 differently.
TEST_P(Processos, TipoPeloCodigo)
{
    struct Caso {
        int codigo;
        const char *modulo;
        const char *gravaProc;
        const char *gravarProcesso;
    };
    const Caso casos[] = {
        {105, "KOLT", "KOPA", "KOPA"}, {115, "KOLT", "KOCA", "KOCA"}, {125, "KOLT", "KOCD", "KOCD"},
        {135, "KOLT", "KOPR", "KOPR"}, {241, "KOLT", "KOCM", "KOCM"}, {255, "KOLT", "KOCM", ""},
        {265, "ROJ", "WUXE", ""},      {265, "KOLT", "", ""},         {0, "KOLT", "", ""},
        {200, "KOLT", "", ""},
    };
    int origem = 1000;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        ++origem;
        ASSERT_TRUE(GravaProc(QString::fromUtf8(c.modulo), origem, c.codigo, QStringLiteral("/"), QDateTime(),
                              QString(), true, 0, 0, false, nullptr));
        EXPECT_EQ(Banco().Valor(QStringLiteral("select TIPO from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(origem)).toString(),
                  QString::fromUtf8(c.gravaProc));
        ++origem;
        TInfoOcorrencia info;
        info.CodSis = c.codigo;
        info.Processo = QStringLiteral("/");
        EXPECT_GT(GravarProcesso(QString::fromUtf8(c.modulo), origem, info, QString(), false), 0);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select TIPO from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(origem)).toString(),
                  QString::fromUtf8(c.gravarProcesso));
    }
}

// The record form writes the dialog's answer, the type found by the code
// and the audit line naming the origin.
TEST_P(Processos, GravarProcessoRegistro)
{
    // The test's own type serves the code, not the one a new database has.
    Banco().Executar(QStringLiteral("delete from ZEQ_TP_OCORRENCIA where CODSIS = 125"));
    Banco().Executar(QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, ASSUNTO, "
                                    "ST_TP_OCORRENCIA, CODSIS) values (9001, 'TESTE', 2, 0, 125)"));
    TInfoOcorrencia info;
    info.CodSis = 125;
    info.Processo = QStringLiteral("12/2024");
    info.Historico = QStringLiteral("h");
    const int chave = GravarProcesso(QStringLiteral("KOLT"), 456, info, QString(), false);
    ASSERT_GT(chave, 0);
    EXPECT_EQ(Contar(QStringLiteral("select ID_TP_OCORRENCIA from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(chave)), 9001);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from uve_auditoria where ocorrencia = "
                                    "'Incluiu processo. Módulo: KOLT - Ref. Cadastro: 456'")),
              1);
    // A given kind wins over the code.
    const int outra = GravarProcesso(QStringLiteral("KOLT"), 457, info, QStringLiteral("XXYY"), false);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TIPO from UVE_OCORRENCIAS where REFERENCIAL = %1").arg(outra)).toString(),
              QStringLiteral("XXYY"));
}

// The module parameter decides whether the clerk is asked.
TEST_P(Processos, GravarProcessoParametro)
{
    TJanelaProcessoTeste janela;
    TDialogosTeste dialogos;

    // "Nunca": nothing asked, nothing written, the action goes on.
    Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("1"));
    EXPECT_TRUE(GravarProcesso(QStringLiteral("KOLT"), 1, 125, QStringLiteral("PROC_DAT"), QString()));
    // Any motive but 134 without a parameter row: the same.
    Parametro(QStringLiteral("PROC_EXE"), QString());
    EXPECT_TRUE(GravarProcesso(QStringLiteral("KOLT"), 1, 125, QStringLiteral("PROC_EXE"), QString()));
    EXPECT_TRUE(janela.pedidos.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0);

    // Motive 134 without a row: mandatory; cancelled, the action stops.
    EXPECT_FALSE(GravarProcesso(QStringLiteral("KOLT"), 2, 134, QStringLiteral("PROC_EXE"), QStringLiteral("texto")));
    ASSERT_EQ(janela.pedidos.size(), 1);
    EXPECT_TRUE(janela.pedidos[0].Obrigatorio);
    EXPECT_EQ(janela.pedidos[0].Historico, QStringLiteral("texto"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0);

    // Optional and cancelled: the action stops, nothing recorded.
    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("2"));
    TRespostaProcesso cancelada;
    cancelada.Historico = QStringLiteral("parcial");
    janela.respostas.enqueue(cancelada);
    EXPECT_FALSE(GravarProcesso(QStringLiteral("KOLT"), 3, 105, QString(), QString()));
    EXPECT_FALSE(janela.pedidos[1].Obrigatorio);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0);
    int tipo = 0;
    int ocorrencia = 0;
    QString numero;
    QDateTime data;
    QString historico;
    janela.respostas.enqueue(cancelada);
    EXPECT_FALSE(PegarProcesso(tipo, ocorrencia, numero, data, historico, false, 105, nullptr));
    janela.respostas.enqueue(cancelada);
    EXPECT_FALSE(PegarProcesso(false, 105, QString(), nullptr).Confirmado);

    // Optional and confirmed with the fields left empty: recorded as such.
    dialogos.respostas.enqueue(true);   // not in the protocol: go on
    TRespostaProcesso vazia = cancelada;
    vazia.Aceito = true;
    janela.respostas.enqueue(vazia);
    EXPECT_TRUE(GravarProcesso(QStringLiteral("KOLT"), 3, 105, QString(), QString()));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select PROCESSO from UVE_OCORRENCIAS where REF_ORIGEM = 3")).toString(),
              QStringLiteral("/"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select HISTORICO from UVE_OCORRENCIAS where REF_ORIGEM = 3")).toString(),
              QStringLiteral("parcial"));
}

// A file that cannot be stored fails the record: the refusal is thrown for
// the window to tell, and the action does not go on, with no occurrence left behind.
TEST_P(Processos, GravarProcessoFalhaNaoSegue)
{
    TJanelaProcessoTeste janela;
    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(true);
    TRespostaProcesso resposta;
    resposta.Aceito = true;
    resposta.IdOcorrencia = 3;
    resposta.Anexos.append({QStringLiteral("sumiu"), QStringLiteral(".pdf"), FPasta.filePath(QStringLiteral("sumiu.pdf"))});
    janela.respostas.enqueue(resposta);
    const auto recusa = Lancado<ERecusa>(
        [] { GravarProcesso(QStringLiteral("KOLT"), 5, 134, QStringLiteral("PROC_EXE"), QString()); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Erro ao salvar ocorrência"));
    EXPECT_FALSE(recusa->Mensagem().isEmpty());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0);
}

// The links' objects are made once, and a half-made set is completed.
TEST_P(Processos, ObjetosDosVinculos)
{
    GarantirPivotDocumentos();
    EXPECT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM")));
    EXPECT_TRUE(ExisteIndice(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM_IX01")));
    GarantirPivotDocumentos();

    Banco().Executar(QStringLiteral("drop table UVE_DOC_DIGIT_ORIGEM"));
    GarantirPivotDocumentos();
    ASSERT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM")));
    EXPECT_TRUE(ExisteIndice(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM_IX01")));

    const int documento = qrySalvarDocumento(QStringLiteral("a"), QByteArray("x\0y", 3), QStringLiteral("KOLT"),
                                             QStringLiteral("UVE_OCORRENCIAS"), 0, QStringLiteral(".pdf"));
    ASSERT_GT(documento, 0);
    qrySalvarVinculo(documento, 10);
    qrySalvarVinculo(documento, 11);
    EXPECT_GT(Contar(QStringLiteral("select min(ID) from UVE_DOC_DIGIT_ORIGEM")), 0);
    DocumentosDigitalizados().Remover(documento);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOC_DIGIT_ORIGEM")), 0);
}

// A record's documents are its own and those linked to it, of its module
// and table only.
TEST_P(Processos, DocumentosDoRegistro)
{
    GarantirPivotDocumentos();
    const QString tabela = QStringLiteral("UVE_OCORRENCIAS");
    const int proprio = qrySalvarDocumento(QStringLiteral("proprio"), "1", QStringLiteral("KOLT"), tabela, 10, QStringLiteral(".pdf"));
    const int ligado = qrySalvarDocumento(QStringLiteral("ligado"), "2", QStringLiteral("KOLT"), tabela, 0, QStringLiteral(".png"));
    qrySalvarVinculo(ligado, 10);
    qrySalvarVinculo(ligado, 11);
    qrySalvarDocumento(QStringLiteral("outro modulo"), "3", QStringLiteral("FPQS"), tabela, 10, QStringLiteral(".pdf"));
    qrySalvarDocumento(QStringLiteral("outra tabela"), "4", QStringLiteral("KOLT"), QStringLiteral("KOLT_EXECUCAO"), 10,
                       QStringLiteral(".pdf"));

    QList<int> ids;
    for (const TDocumentoDigitalizado &d : DocumentosDoRegistro(QStringLiteral("KOLT"), tabela, 10))
        ids.append(static_cast<int>(d.Id));
    EXPECT_EQ(ids, (QList<int>{proprio, ligado}));
    ASSERT_EQ(DocumentosDoRegistro(QStringLiteral("KOLT"), tabela, 11).size(), 1);
    EXPECT_EQ(DocumentosDoRegistro(QStringLiteral("KOLT"), tabela, 11)[0].Descricao, QStringLiteral("ligado"));
    EXPECT_EQ(DocumentosDoRegistro(QStringLiteral("FPQS"), tabela, 11).size(), 0);
}

// One answer over three origins: the two files are stored once and linked
// to every occurrence; a first origin refused by the protocol leaves the
// files for the first one written.
TEST_P(Processos, OcorrenciaEmLote)
{
    TJanelaProcessoTeste janela;
    TDialogosTeste dialogos;
    TRespostaProcesso resposta;
    resposta.Aceito = true;
    resposta.Numero = QStringLiteral("77");
    resposta.Ano = QStringLiteral("2024");
    resposta.Anexos.append({QStringLiteral("a.pdf"), QStringLiteral(".pdf"), Arquivo(QStringLiteral("a.pdf"), "AAA")});
    resposta.Anexos.append({QStringLiteral("b.png"), QStringLiteral(".png"), Arquivo(QStringLiteral("b.png"), "BB")});
    janela.respostas.enqueue(resposta);

    TOcorrenciaLoop lote(true, true, 105, QStringLiteral("KOLT"), QString(), QString());
    lote.LimparOcorrencia();
    lote.Assunto = 105;
    lote.Obrigatorio = true;
    ASSERT_TRUE(lote.IniciarOcorrencia());
    EXPECT_EQ(lote.InfoOcorrencia.Processo, QStringLiteral("77/2024"));

    dialogos.respostas.enqueue(false);   // the first origin's process is refused
    lote.VerificarProcesso = true;
    EXPECT_FALSE(lote.SalvarOcorrencia(1));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO")), 0);
    lote.VerificarProcesso = false;
    for (int origem : {2, 3, 4})
        EXPECT_TRUE(lote.SalvarOcorrencia(origem));

    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO where ID_REG_TABELA = 0 "
                                    "and TABELA = 'UVE_OCORRENCIAS' and MODULO = 'KOLT'")),
              2);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOC_DIGIT_ORIGEM v join UVE_OCORRENCIAS o "
                                    "on o.REFERENCIAL = v.ID_ORIGEM")),
              6);
}

// An attachment that is no plain file, or too large, fails the save with
// its message; the occurrence and the good attachment before it go back.
TEST_P(Processos, AnexosHostisRecusadosSemNadaGravado)
{
    const TAnexoOcorrencia bom{QStringLiteral("a.pdf"), QStringLiteral(".pdf"), Arquivo(QStringLiteral("a.pdf"), "AAA")};
    for (const TArquivoHostil &hostil : ArquivosHostis(FPasta.path(), TamanhoMaximoDocumento)) {
        SCOPED_TRACE(hostil.Nome);
        const TVigia vigia(QStringLiteral("A gravação do anexo %1").arg(hostil.Caminho));
        const TAnexosOcorrencia anexos{bom, {QStringLiteral("hostil"), QStringLiteral(".pdf"), hostil.Caminho}};
        try {
            TTransacao transacao(AliasPadrao);
            GravaProc(QStringLiteral("KOLT"), 10, 105, QStringLiteral("1/2024"), QDateTime(), QString(), true, 0, 0,
                      false, &anexos);
            transacao.Confirmar();
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
        }
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0);
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_DOCUMENTO_DIGITALIZADO")), 0);
    }

    // A scan of exactly the largest size is taken whole.
    const QString noLimite = FPasta.filePath(QStringLiteral("grande.pdf"));
    CriarArquivoEsparso(noLimite, TamanhoMaximoDocumento, "%PDF-1.4");
    const QByteArray lido = LerArquivoAnexo(noLimite);
    EXPECT_EQ(lido.size(), TamanhoMaximoDocumento);
    EXPECT_TRUE(lido.startsWith("%PDF-1.4"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, Processos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
