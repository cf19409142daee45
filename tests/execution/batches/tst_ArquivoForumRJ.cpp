// The Rio de Janeiro court's send file against a hand-written file, its
// refusals, the debtor's default court code, and the return file's import.

#include "ArquivoForumRJ.h"

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// KOLT_DADOS_ARQUIVO_FORUM must be defined by the build as a string literal, since it is joined to
// "/" at compile time.
QString DadosRJ(const QString &arquivo)
{
    return QStringLiteral(KOLT_DADOS_ARQUIVO_FORUM "/") + arquivo;
}

// Opened without text mode, so line ends reach the comparison untouched. A file that cannot be
// opened gives an empty array, which shows up as a failed comparison and not as an error of its
// own.
QByteArray LerRJ(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QByteArray();
    return arquivo.readAll();
}

// Keys of rows that must already be in UVE_MUNICIPIOS: SetUp only updates them, and an update that
// finds no row would leave the court codes unset.
constexpr int Rio = 3304557;
constexpr int Niteroi = 3303302;

// Gives each test lot 7 with one execution, 801, one debtor, 501, and two debts, 1001 and 1002.
// The tests change this base to break one condition at a time, so a new row in SetUp can alter the
// expected file and the counts.
class ArquivoForumRJBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Parametro(QStringLiteral("COMVALER"), QStringLiteral("1"));
        // The default municipality is deliberately not the client's. With court codes 33 for Rio
        // and 44 for Niterói, the output shows which of the two was used: 33 is in the file name,
        // 44 appears for a debtor without an address.
        Parametro(QStringLiteral("CODPADMU"), QString::number(Niteroi));
        ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_MUNICIPIOS set CODIGO_TJRJ = 33 where CODIGO_MUNICIPIO = :M"),
                    {{QStringLiteral("M"), Rio}});
        ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_MUNICIPIOS set CODIGO_TJRJ = 44 where CODIGO_MUNICIPIO = :M"),
                    {{QStringLiteral("M"), Niteroi}});
        // Leaves Rio as the only client, so the client's data in the file cannot come from another
        // row.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_CLIENTES"), {});
        Inserir(QStringLiteral("UVE_CLIENTES"), {{"NOME", QStringLiteral("Município do Rio")}, {"CODIGO_MUNICIPIO", Rio},
                                                 {"CGC", QStringLiteral("12.345.678/0001-95")}});
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_VERSOES where MODULO = 'DRYX'"), {});
        // The lowest version accepted: RecusasNaoEscrevemNada sets 6.000006 and expects a refusal.
        Inserir(QStringLiteral("UVE_VERSOES"), {{"MODULO", QStringLiteral("DRYX")}, {"VERSAO", QStringLiteral("6.000007")}});
        Inserir(QStringLiteral("UVE_VALOR_UF"), {{"SIGLA", QStringLiteral("UFIR")},
                                                {"VIGENCIA", QDateTime(QDate(2015, 1, 1), QTime(0, 0))}, {"VALOR", 2.5}});
        // A value that starts in 2099 is not yet in force. It is here so that taking simply the
        // latest row would give 9.0 in place of 2.5.
        Inserir(QStringLiteral("UVE_VALOR_UF"), {{"SIGLA", QStringLiteral("UFIR")},
                                                {"VIGENCIA", QDateTime(QDate(2099, 1, 1), QTime(0, 0))}, {"VALOR", 9.0}});
        // Generation is refused while a tax has no court code, so the existing taxes all get one.
        // Tax 77, used by the debts, is then recreated with 7, which differs from the 9 of the
        // others.
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_TRIBUTOS set ID_TRIBUTO_TJRJ = 9"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from ZEQ_TRIBUTOS where TRIBUTO = '77'"), {});
        Inserir(QStringLiteral("ZEQ_TRIBUTOS"), {{"TRIBUTO", QStringLiteral("77")}, {"MODULO", QStringLiteral("ITBI")},
                                                {"DESCRICAO", QStringLiteral("ITBI")}, {"ID_TRIBUTO_TJRJ", 7}});

        Inserir(QStringLiteral("ZEQ_LOTE"), {{"ID_LOTE", 7}, {"MODULO", QStringLiteral("KOLT")}, {"TIPO_LOTE", 1},
                                             {"STATUS", 1}, {"DESCRICAO", QStringLiteral("Lote")},
                                             {"TIPO_EXECUCAO", QStringLiteral("1")}});
        // The accent and the apostrophe are intended: the name has to pass through the SQL and the
        // file's encoding and match byte for byte.
        Inserir(QStringLiteral("ROJ_PESSOA"), {{"ID_PESSOA", 501}, {"ID_TP_ENTIDADE", 0},
                                               {"NOME_RAZAO", QStringLiteral("José D'Ávila")}});
        Inserir(QStringLiteral("ROJ_PESSOA_FISICA"),
                {{"ID_PESSOA_FISICA", 501}, {"CPF", QStringLiteral("12345678909")},
                 {"RG_NUMERO", QStringLiteral("12.345.678-9")}, {"RG_ORGAO_EXPEDITOR", QStringLiteral("IFP")},
                 {"PAI", QStringLiteral("Pedro D'Ávila")}, {"MAE", QStringLiteral("Maria Silva")},
                 {"DT_NASCIMENTO", QDateTime(QDate(1970, 6, 5), QTime(0, 0))}});
        Inserir(QStringLiteral("ROJ_ENDERECO"),
                {{"ID_ENDERECO", 11}, {"ID_PESSOA", 501}, {"PRINCIPAL", 1}, {"ENTREGA", 0}, {"ID_TP_LOGRADOURO", 4},
                 {"DS_LOGRADOURO", QStringLiteral("Rua Direita")}, {"NR_ENDERECO", QStringLiteral("100")},
                 {"COMPLEMENTO", QStringLiteral("Casa 2")}, {"BAIRRO", QStringLiteral("Centro")},
                 {"CEP", QStringLiteral("20000000")}});
        // The execution's protocol and year together form the key of a return line: 500001 and
        // 2015 give 5000012015.
        Execucao(801, 500001);
        Debito(1001, 801, 1234.50, QDate(2015, 3, 10), 42);
        Debito(1002, 801, 100.00, QDate(2015, 3, 11), 43);
    }

    // Replaces the parameter whether or not it exists, by deleting before inserting, so a value
    // already in the database cannot get in the way. :P is bound once and fills both the name and
    // the description.
    void Parametro(const QString &codigo, const QString &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                   "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // Each column name doubles as its placeholder: {"VALOR", 2.5} gives the column VALOR, the
    // marker :VALOR and the bound value 2.5. Names go into the SQL as they are, so they must be
    // plain identifiers and not repeat within a row.
    void Inserir(const QString &tabela, const QList<std::pair<QString, QVariant>> &colunas)
    {
        QStringList nomes, marcas;
        TValoresSQL valores;
        for (const auto &[nome, valor] : colunas) {
            nomes << nome;
            marcas << QLatin1Char(':') + nome;
            valores.append({nome, valor});
        }
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, nomes.join(QLatin1Char(',')),
                                                                         marcas.join(QLatin1Char(','))),
                    valores);
    }

    // Status 2 is the starting point the return tests rely on: an applied line turns it to 0, a
    // refused one leaves it at 2. The execution is its own master, as ID_MESTRE repeats the id.
    void Execucao(int id, int protocolo)
    {
        Inserir(QStringLiteral("KOLT_EXECUCAO"), {{"ID_EXECUCAO", id}, {"STATUS", 2}, {"ID_LOTE", 7},
                                                  {"PT_FORUM", protocolo}, {"PT_FORUM_ANO", 2015}, {"ID_MESTRE", id}});
    }

    // id serves as the key of both the debt and its lot item, so it must differ between calls. The
    // debt always goes into lot 7, whatever execution is given. status lands in D029, the column
    // the window's boxes filter on.
    void Debito(int id, int execucao, double valor, const QDate &inscrita, int cda, int status = 0,
                int devedor = 501)
    {
        Inserir(QStringLiteral("KOLT_LDIVIDA"),
                {{"D000", id}, {"D001", QStringLiteral("ITBI")}, {"D004", QStringLiteral("2015")}, {"D010", valor},
                 {"D014", QDateTime(inscrita, QTime(0, 0))}, {"D019", QStringLiteral("01.02.003")},
                 {"D020", QStringLiteral("77")}, {"D028", QStringLiteral("2015")}, {"D029", status},
                 {"D045", QStringLiteral("2014")}, {"D056", cda}, {"D067", devedor}, {"D068", valor},
                 {"ID_EXECUCAO", execucao}});
        Inserir(QStringLiteral("ZEQ_LOTE_INSCRICOES"),
                {{"ID_LOTE_ITENS", id}, {"ID_LOTE", 7}, {"MODULO", QStringLiteral("ITBI")}, {"ID_DIVIDA", id}});
    }

    QVariant Valor(const QString &sql)
    {
        return ValorUnicoSQL(AliasPadrao, sql, {});
    }

    // The fixture has DDMMYYYY where the file carries the day it was generated. The day is asked
    // of the database and not of the local clock, so a server in another time zone still gives a
    // matching date.
    QByteArray Esperado()
    {
        const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
        const QString hoje =
            Valor(dialeto.SelectSemTabela(dialeto.Agora())).toDateTime().toString(QStringLiteral("ddMMyyyy"));
        return LerRJ(DadosRJ(QStringLiteral("execfiscal33_7.txt"))).replace("DDMMYYYY", hoje.toLatin1());
    }

    // Holds the right to generate and import for as long as the fixture lives.
    // RecusasNaoEscrevemNada later creates one without rights to see both operations refused.
    TAcessosTeste FAcessos{{QStringLiteral("KOLT_GERE_ARQFO")}};
    QTemporaryDir FPasta;
};

TEST_P(ArquivoForumRJBanco, GeraOArquivoByteAByte)
{
    // A paid debt left out by the box does not count among the CDAs, and
    // one in agreement is written whatever the box says.
    Debito(1003, 801, 50, QDate(2015, 3, 1), 44, 3);
    TEstadoArquivoForum estado;
    estado.Quitado = true;
    estado.EmAcordo = true;
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 1 where D000 = 1002"), {});
    const TResultadoArquivoRJ resultado = TArquivoForumRJ::GeraArquivoRJ(7, FPasta.path(), estado, nullptr);
    EXPECT_EQ(resultado.Arquivo, QDir(FPasta.path()).filePath(QStringLiteral("execfiscal33_7.txt")));
    EXPECT_EQ(resultado.Execucoes, 1);
    // Three debts are in the lot; 1003, with status 3, drops out, which leaves 1001 and 1002.
    EXPECT_EQ(resultado.CDAs, 2);
    EXPECT_TRUE(resultado.Mensagem.startsWith(QStringLiteral("Arquivo remessa gerado com sucesso!\nInicio: ")));
    const QByteArray esperado = Esperado();
    const QByteArray obtido = LerRJ(resultado.Arquivo);
    const QList<QByteArray> linhasEsperadas = esperado.split('\n');
    const QList<QByteArray> linhasObtidas = obtido.split('\n');
    // Stops here if the record counts differ, since the loop indexes both lists by the expected
    // size.
    ASSERT_EQ(linhasObtidas.size(), linhasEsperadas.size()) << obtido.toStdString();
    // Compared in hex so that a wrong tab, carriage return or accent byte shows in the failure;
    // the readable record is printed beside it.
    for (int i = 0; i < linhasEsperadas.size(); ++i)
        EXPECT_EQ(linhasObtidas.at(i).toHex().toStdString(), linhasEsperadas.at(i).toHex().toStdString())
            << "record " << i + 1 << ": " << linhasObtidas.at(i).toStdString();
    // The result must be the folder's sole file, so nothing temporary may be left behind.
    EXPECT_EQ(QDir(FPasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("execfiscal33_7.txt")});
}

TEST_P(ArquivoForumRJBanco, RecusasNaoEscrevemNada)
{
    // preparo is the SQL that breaks one precondition, and inicio how the refusal must begin; the
    // rest of the message is not compared.
    struct TCaso
    {
        const char *nome;
        QString preparo;
        QString inicio;
    };
    const QList<TCaso> casos = {
        {"DRYX antigo", QStringLiteral("update UVE_VERSOES set VERSAO = '6.000006' where MODULO = 'DRYX'"),
         QStringLiteral("A geração do arquivo só pode ser realizada com a versão igual ou superior à 6.7 do módulo "
                        "DRYX!\rPor Favor, atualize o módulo DRYX e tente novamente.")},
        {"tributo sem código", QStringLiteral("update ZEQ_TRIBUTOS set ID_TRIBUTO_TJRJ = null where TRIBUTO = '77'"),
         QStringLiteral("A geração do arquivo não pôde ser realizada pois existem tributos sem relação")},
        {"sem UFIR", QStringLiteral("delete from UVE_VALOR_UF"), QStringLiteral("Não há valor da UFIR em vigor")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Covers preparo and the refused call, so that Desfazer below restores the data and the
        // next case again has a single fault.
        TTransacao unidade(AliasPadrao);
        ExecutarSQL(AliasPadrao, caso.preparo, {});
        try {
            TArquivoForumRJ::GeraArquivoRJ(7, FPasta.path(), {}, nullptr);
            ADD_FAILURE() << "not refused";
        } catch (const ERecusa &recusa) {
            EXPECT_EQ(recusa.Titulo(), QStringLiteral("Atenção"));
            EXPECT_TRUE(recusa.Mensagem().startsWith(caso.inicio)) << recusa.Mensagem().toStdString();
        }
        unidade.Desfazer();
        EXPECT_TRUE(QDir(FPasta.path()).entryList(QDir::Files).isEmpty());
    }

    // Without the right nothing is read or written either.
    TAcessosTeste semDireito;
    // Both directions check the right: the import is refused as well, and execution 801 keeps
    // status 2 although the return file has a line for it.
    EXPECT_THROW(TArquivoForumRJ::GeraArquivoRJ(7, FPasta.path(), {}, nullptr), ERecusa);
    EXPECT_THROW(TArquivoForumRJ::ImportaArquivoRJ(DadosRJ(QStringLiteral("retorno_rj.txt")), nullptr), ERecusa);
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toInt(), 2);
}

TEST_P(ArquivoForumRJBanco, DevedorSemEnderecoTomaOCodigoPadrao)
{
    // With no address the debtor has no municipality of their own, so the court code must come
    // from CODPADMU: Niterói, 44.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ROJ_ENDERECO where ID_PESSOA = 501"), {});
    const TResultadoArquivoRJ resultado = TArquivoForumRJ::GeraArquivoRJ(7, FPasta.path(), {}, nullptr);
    const QList<QByteArray> linhas = LerRJ(resultado.Arquivo).split('\n');
    ASSERT_GE(linhas.size(), 4);
    const QList<QByteArray> devedor = linhas.at(2).split('\t');
    ASSERT_EQ(devedor.size(), 21);
    // Indexes 11 to 19 are the address part, fields 12 to 20. They stay blank except index 16, so
    // the default supplies the code alone and no made-up address.
    for (int campo = 11; campo < 20; ++campo)
        EXPECT_EQ(devedor.at(campo), campo == 16 ? QByteArray("44") : QByteArray()) << "field " << campo + 1;
    const QList<QByteArray> cda = linhas.at(3).split('\t');
    ASSERT_EQ(cda.size(), 19);
    // The CDA record carries the code as well, at index 15, and must agree with the debtor's
    // record.
    EXPECT_EQ(cda.at(15), QByteArray("44"));
    EXPECT_EQ(cda.at(11), QByteArray());
}

TEST_P(ArquivoForumRJBanco, RetornoGravaABoaLinhaERegistraAMa)
{
    // The target of the file's second line, whose key 5000022015 is protocol 500002 and year 2015.
    // It has to exist so that the line is not refused merely for naming an unknown execution.
    Execucao(802, 500002);
    const TResultadoRetornoRJ resultado = TArquivoForumRJ::ImportaArquivoRJ(DadosRJ(QStringLiteral("retorno_rj.txt")),
                                                                             nullptr);
    EXPECT_EQ(resultado.Gravadas, 1);
    EXPECT_EQ(resultado.Lote, 7);
    EXPECT_EQ(resultado.Mensagem,
              QStringLiteral("Arquivo processado com erros!\nConsulte o LOG para maiores informações."));
    ASSERT_EQ(resultado.Log.size(), 1);
    // The line number is right-aligned in 15 places, so 2 follows 14 blanks. The content is logged
    // with its tabs; the process number, the ninth field, is empty.
    EXPECT_EQ(resultado.Log.first(), QStringLiteral("Linha: %1 Conteudo: 2\t5000022015\tx\t3\t\t\t\t\t\t5\t")
                                         .arg(QStringLiteral("2").rightJustified(15)));

    TConsulta execucao(AliasPadrao);
    // The join proves that the execution points to an existing court. It is checked by its number,
    // 3, because ID_VARA is a key the test does not know.
    execucao.Preparar(QStringLiteral("select e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.STATUS, v.NR_VARA, e.ID_CARTORIO "
                                     "from KOLT_EXECUCAO e join KOLT_VARAS v on (v.ID_VARA = e.ID_VARA) "
                                     "where e.ID_EXECUCAO = 801"));
    execucao.Executar();
    ASSERT_TRUE(execucao.Proximo());
    // trimmed drops the padding a server may add to a fixed-width column.
    EXPECT_EQ(execucao.Valor(0).toString().trimmed(), QStringLiteral("00012348720158190001"));
    EXPECT_EQ(execucao.Valor(1).toInt(), 2015);
    EXPECT_EQ(execucao.Valor(2).toInt(), 0);
    EXPECT_EQ(execucao.Valor(3).toInt(), 3);
    EXPECT_EQ(execucao.Valor(4).toInt(), 5);
    // The bad line must leave its execution alone even though the good line before it was written.
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 802")).toInt(), 2);
}

// A return line of the Rio de Janeiro court.
QString LinhaRetornoRJ(const QString &chave, const QString &vara, const QString &processo)
{
    // Eleven tab-separated fields: the key is the second, the court the fourth and the process
    // number the ninth. The last one is empty, so the line ends in a tab.
    const QString vazio;
    return QStringList{QStringLiteral("2"), chave, QStringLiteral("x"), vara, vazio, vazio, vazio, vazio, processo,
                       QStringLiteral("5"), vazio}
        .join(QLatin1Char('\t'));
}

// Lines whose numbers do not fit or whose process number is not a valid
// unified number are logged and write nothing (no court is created); a
// file of which no line was written says so; a byte-order mark before the
// first line is skipped, so that line is read.
TEST_P(ArquivoForumRJBanco, RetornoRecusaNumerosRuinsEPulaAMarca)
{
    const QString bom = QString(QChar(0xFEFF));
    const QString cnj = QStringLiteral("00012348720158190001");
    // One fault each. Protocol 4295467298 is 2^32 + 500002, which cut to 32 bits would pass for
    // 500002; then a negative court, check digits 56 where 87 is right, and a letter among the
    // digits.
    const QStringList ruins = {
        LinhaRetornoRJ(QStringLiteral("42954672982015"), QStringLiteral("3"), cnj),
        LinhaRetornoRJ(QStringLiteral("5000012015"), QStringLiteral("-5"), cnj),
        LinhaRetornoRJ(QStringLiteral("5000012015"), QStringLiteral("3"), QStringLiteral("00012345620158190001")),
        LinhaRetornoRJ(QStringLiteral("5000012015"), QStringLiteral("3"), QStringLiteral("0001A348720158190001")),
    };
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("retorno.txt"));
    // A failed ASSERT_TRUE leaves only the lambda, not the test. The file is closed when the
    // lambda ends, so the import that follows reads the whole text.
    const auto gravar = [&](const QString &texto) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(texto.toUtf8());
    };
    gravar(bom + ruins.join(QStringLiteral("\r\n")));
    const TResultadoRetornoRJ ruim = TArquivoForumRJ::ImportaArquivoRJ(caminho, nullptr);
    EXPECT_EQ(ruim.Gravadas, 0);
    // One log entry for each line, the first included, so the mark before it does not make it
    // vanish.
    EXPECT_EQ(ruim.Log.size(), ruins.size());
    EXPECT_EQ(ruim.Mensagem, QStringLiteral("Nenhuma linha do arquivo foi aplicada!\nConsulte o LOG para maiores "
                                            "informações."));
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toInt(), 2);
    // Two of the lines have a usable execution and court 3 but a bad process number: the court
    // must not be created before the whole line is accepted.
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_VARAS")).toInt(), 0);

    // An empty file has nothing to log, so the message comes without the hint to consult the LOG.
    gravar(QString());
    EXPECT_EQ(TArquivoForumRJ::ImportaArquivoRJ(caminho, nullptr).Mensagem,
              QStringLiteral("Nenhuma linha do arquivo foi aplicada!"));

    // If the mark were kept, the first field would be the mark plus 2 and the line would not be
    // recognised. The closing line break must not count as a further, bad line.
    gravar(bom + LinhaRetornoRJ(QStringLiteral("5000012015"), QStringLiteral("3"), cnj) + QStringLiteral("\r\n"));
    const TResultadoRetornoRJ boa = TArquivoForumRJ::ImportaArquivoRJ(caminho, nullptr);
    EXPECT_EQ(boa.Gravadas, 1);
    EXPECT_EQ(boa.Mensagem, QStringLiteral("Arquivo processado com sucesso!"));
    EXPECT_EQ(
        Valor(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = 801")).toString().trimmed(), cnj);
}

TEST_P(ArquivoForumRJBanco, EnvioQueFalhaDeixaOLoteNaListaDeEnvio)
{
    // Counts lot 7 in a list query by wrapping it as a subquery. The order by is cut out because
    // some servers, SQL Server among them, reject it there; remove needs the exact text, so a
    // changed ordering in the list must be changed here too.
    const auto listados = [&](const QString &sql) {
        return Valor(QStringLiteral("select count(1) from (%1) x where x.ID_LOTE = 7").arg(
                         QString(sql).remove(QStringLiteral(" order by l.ID_LOTE desc"))))
            .toInt();
    };
    // Without a UFIR value the generation is refused, which makes the first send fail.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_VALOR_UF"), {});
    TEstadoArquivoForum estado;
    EXPECT_THROW(TArquivoForumRJ::EnviarLote(7, FPasta.path(), estado, 3, nullptr), ERecusa);
    // The failed send must not mark the lot as sent, or it would move to the resend list without a
    // file.
    EXPECT_EQ(listados(TEstadoArquivoForum::SQLListaEnvio()), 1);
    EXPECT_EQ(listados(TEstadoArquivoForum::SQLListaReenvio()), 0);

    Inserir(QStringLiteral("UVE_VALOR_UF"), {{"SIGLA", QStringLiteral("UFIR")},
                                            {"VIGENCIA", QDateTime(QDate(2015, 1, 1), QTime(0, 0))}, {"VALOR", 2.5}});
    // The same call now succeeds, and the lot changes lists: out of the send list, into the resend
    // list.
    TArquivoForumRJ::EnviarLote(7, FPasta.path(), estado, 3, nullptr);
    EXPECT_EQ(listados(TEstadoArquivoForum::SQLListaEnvio()), 0);
    EXPECT_EQ(listados(TEstadoArquivoForum::SQLListaReenvio()), 1);
    estado.Reenvio = true;
    TArquivoForumRJ::EnviarLote(7, FPasta.path(), estado, 3, nullptr);
    // Two successful sends leave a single row, so a resend does not add a second one for the lot.
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_ARQUIVO_FORUM")).toInt(), 1);
}

// Needs no database, so it is a plain TEST and runs once, not per server.
TEST(ArquivoForumRJ, EstadoDaJanela)
{
    TEstadoArquivoForum estado;
    EXPECT_TRUE(estado.FiltroDividaQuitada().isEmpty());
    estado.Quitado = estado.Cancelado = estado.EmAcordo = true;
    // The boxes add their conditions in a fixed order: 3 for Quitado, 4 for Cancelado, 1 for
    // EmAcordo. The last stands in this query although the generated file keeps debts in
    // agreement.
    EXPECT_TRUE(estado.SQLDividasLote().contains(
        QStringLiteral("and b.D029 <> 3 and b.D029 <> 4 and b.D029 <> 1 order by")));
    // CR LF becomes LF, lines that are empty or only blanks go, and no break is left at the end.
    // The tab after 1 stays, since it marks an empty last field.
    EXPECT_EQ(TArquivoForumRJ::normaliza(QStringLiteral("1\t\r\n\r\n2\tA\r\n  \r\n")), QStringLiteral("1\t\n2\tA"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, ArquivoForumRJBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
