/*
 * Drives the reading and applying of the notaries' answer files against a lot generated in a test
 * database. Two plain suites check the conversion of fields and file names; the parameterised one
 * takes the whole path on each configured server. There Ler turns a text into a
 * TLeituraRetornoProtesto and already writes the log, and Aplicar then stores that reading and
 * moves the debts between lots. Order matters: a lot takes a confirmation while generated and a
 * return once confirmed, so a test that applies twice has to follow that state or reset it.
 * Results are checked in the tables as well as in the returned structures.
 */
#include "CenarioRetornoProtesto.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <optional>

#include <sys/stat.h>

// The notaries' confirmation and return files on both servers: the fields
// read, the log of every row, the dates kept, the debts moved and the lot
// advanced, all of a file or nothing.

class RetornoProtesto : public TesteRetornoProtesto
{
};

// Values as they are cut from the file's fields. Blanks differ by kind: an empty amount is zero, a
// blank date is an invalid date and a blank integer is null, so callers cannot treat the three
// alike.
TEST(RetornoProtestoCampos, Conversoes)
{
    // A Valor without a value means the text has to be refused, which is not the same as the empty
    // text, whose value is 0.
    struct Caso
    {
        const char *Texto;
        std::optional<double> Valor;
    };
    // Without a point the last two digits are decimals: "1250" and "0000001250" are 1250 / 100 =
    // 12.5. With a point the number is taken as written, so "12.50" is 12.5 too. Outer spaces are
    // dropped, but an inner space or a leading sign gives no value.
    for (const Caso &c : {Caso{"12.50", 12.5}, Caso{"1250", 12.5}, Caso{"0000001250", 12.5}, Caso{" 3.5 ", 3.5},
                          Caso{"", 0.0}, Caso{"abc", std::nullopt}, Caso{"12 50", std::nullopt},
                          Caso{"-0000000100", std::nullopt}, Caso{"+100", std::nullopt}}) {
        SCOPED_TRACE(c.Texto);
        const std::optional<double> valor = ValorRetornoProtesto(QString::fromLatin1(c.Texto));
        // Ends the test on a mismatch, because the comparison below dereferences c.Valor after
        // looking at valor alone.
        ASSERT_EQ(valor.has_value(), c.Valor.has_value());
        if (valor)
            EXPECT_DOUBLE_EQ(*valor, *c.Valor);
    }
    // Eight digits are day, month and year. Day 00 and February 31 must give an invalid date, not
    // roll over to a neighbouring one.
    EXPECT_FALSE(DataRetornoProtesto(QStringLiteral("00042024")).isValid());
    EXPECT_FALSE(DataRetornoProtesto(QStringLiteral("31022024")).isValid());
    EXPECT_FALSE(DataRetornoProtesto(QStringLiteral("        ")).isValid());
    EXPECT_EQ(DataRetornoProtesto(QStringLiteral("26032024")), QDate(2024, 3, 26));
    EXPECT_EQ(InteiroRetornoProtesto(QStringLiteral("01")), QVariant(1));
    // Null and not 0, so that a blank code can end up as a null column, as ID_ERRO_2 does after a
    // confirmation.
    EXPECT_TRUE(InteiroRetornoProtesto(QStringLiteral("  ")).isNull());
}

TEST(RetornoProtestoCampos, Nomes)
{
    // Only the leading "B" becomes the answer's letter, not a presenter's.
    EXPECT_EQ(NomeArquivoRespostaProtesto(QStringLiteral("B9992503.241"), TTipoRetornoProtesto::Confirmacao),
              QStringLiteral("C9992503.241"));
    EXPECT_EQ(NomeArquivoRespostaProtesto(QStringLiteral("BB9B2503.241"), TTipoRetornoProtesto::Retorno),
              QStringLiteral("RB9B2503.241"));
    struct Caso
    {
        const char *Nome;
        bool Valido;
    };
    const QString lote = QStringLiteral("B9992503.241");
    // The folder is ignored, even one with a dot in its name, and the character between the date
    // and the last three digits is not checked ("C99925031241" passes). The rest has to agree with
    // the lot: 3203, 2513 and 0003 are not a day and month, 2603 is one but not the lot's, and 998
    // is not its 999.
    for (const Caso &c : {Caso{"C9992503.241", true}, Caso{"/tmp/pasta.x/R9992503.241", true},
                          Caso{"C99925031241", true}, Caso{"C9992503.24", false}, Caso{"C9992503.2a1", false},
                          Caso{"C9993203.241", false}, Caso{"C9992513.241", false}, Caso{"C9990003.241", false},
                          Caso{"C9982503.241", false}, Caso{"C9992603.241", false}, Caso{"C9992503.1234", false}}) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(ValidarNomeArquivoProtesto(QString::fromLatin1(c.Nome), lote), c.Valido);
    }
}

// The confirmation read from the text fixture: its fields, errors and log;
// applied: the lot confirmed, the debt with an error in a new error lot,
// the withdrawn one (with errors too) in a new open lot, the dates stored
// and no return date yet. The return file then sets the return date and
// keeps the confirmation's; a debt no longer in the lot is not found.
TEST_P(RetornoProtesto, ConfirmacaoERetornoDeTexto)
{
    // The whole test follows this one lot from generated to confirmed to protested; its debts are
    // 1, 2 and 3.
    const int lote = LoteGerado();
    const TLeituraRetornoProtesto leitura =
        Ler(TTipoRetornoProtesto::Confirmacao, lote, Fixture("confirmacao_tres.txt"));
    ASSERT_TRUE(leitura.NomeValido);
    EXPECT_FALSE(leitura.Xml);
    EXPECT_TRUE(leitura.Aplicavel());
    // Rows 0 to 2 are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(leitura.Linhas.size(), 3);
    const TLinhaRetornoProtesto &um = leitura.Linhas[0];
    EXPECT_EQ(um.IdProtesto, lote);
    EXPECT_EQ(um.Cartorio, QVariant(1));
    EXPECT_EQ(um.Protocolo, QStringLiteral("0000012345"));
    EXPECT_EQ(um.DtProtocolo, QDate(2024, 3, 26));
    EXPECT_FALSE(um.DtOcorrencia.isValid());
    EXPECT_DOUBLE_EQ(um.VlCustasProtesto, 12.5);
    EXPECT_DOUBLE_EQ(um.VlCustasCartorio, 5);
    EXPECT_DOUBLE_EQ(um.VlDespesas, 3);
    EXPECT_TRUE(um.DsErros.isEmpty());
    // The confirmation moment is already set by the reading, before anything is stored. DtRetorno
    // stays invalid because this file is not a return.
    EXPECT_TRUE(um.DtConfirmacao.isValid());
    EXPECT_FALSE(um.DtRetorno.isValid());
    const TLinhaRetornoProtesto &dois = leitura.Linhas[1];
    EXPECT_DOUBLE_EQ(dois.VlCustasProtesto, 12.5);
    // Erros has five places, and the ones the file leaves blank are null instead of 0.
    EXPECT_EQ(dois.Erros[0], QVariant(1));
    for (int e = 1; e < 5; ++e)
        EXPECT_TRUE(dois.Erros[e].isNull());
    EXPECT_EQ(dois.DsErros, QStringLiteral("[1] Data da apresentação inferior à data de vencimento."));
    const TLinhaRetornoProtesto &tres = leitura.Linhas[2];
    EXPECT_EQ(tres.TpOcorrencia, QStringLiteral("3"));
    EXPECT_EQ(tres.DsOcorrencia, QStringLiteral("Retirado."));
    // Each error is "[code] description", joined by CR LF. This row has errors and occurrence "3"
    // together, and the occurrence decides: when applied, the debt goes to LoteRemovidos and not
    // to LoteErro.
    EXPECT_EQ(tres.DsErros, QStringLiteral("[6] Endereço do sacado insuficiente.\r\n[14] CEP incorreto."));

    // One log row per row read, written before anything is applied.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_LOG")), 3);
    const QString historico = Banco()
                                  .Valor(QStringLiteral("select HISTORICO from KOLT_PROTESTO_LOG where ID_DIVIDA = 1"))
                                  .toString();
    const QString idProtestoDivida = ColunaDaDivida("ID_PROTESTO_DIVIDA", 1).toString();
    EXPECT_TRUE(historico.startsWith(QStringLiteral("Importar Confirmacao (TXT)\r\n\r\nID_PROTESTO_DIVIDA    = ")
                                     + idProtestoDivida + QStringLiteral("\r\nID_PROTESTO           = ")))
        << historico.toStdString();
    // The log writes amounts with a decimal comma. A title value that a confirmation does not
    // bring is logged as 0,00, although its column stays null, as checked after applying.
    EXPECT_TRUE(historico.contains(QStringLiteral("\r\nVL_CUSTAS_PROTESTO    = 12,50\r\n")));
    EXPECT_TRUE(historico.contains(QStringLiteral("\r\nVL_TITULO             = 0,00\r\n")));
    // A date that is not set keeps its line in the log, with nothing after the equals sign.
    EXPECT_TRUE(historico.contains(QStringLiteral("\r\nDT_RETORNO            = \r\n\r\nTP_OCORRENCIA         = ")));
    EXPECT_TRUE(historico.contains(QStringLiteral("ID_PESSOA             = ")));
    EXPECT_TRUE(historico.contains(QStringLiteral("JOSÉ DA SILVA")));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_LOG where ID_SEQUENCIA = 1 and ID_USUARIO = 1 "
                                    "and ID_PROTESTO = %1")
                         .arg(lote)),
              3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_LOG where TP_OCORRENCIA = '3'")), 1);

    // The result carries the ids of the lots made on the way, 0 for one that was not needed. They
    // are the means of finding where debts 2 and 3 went.
    const TAplicacaoRetornoProtesto aplicada = Aplicar(TTipoRetornoProtesto::Confirmacao, lote, leitura);
    EXPECT_EQ(aplicada.Mensagem, QStringLiteral("Lote confirmado com sucesso. Se haviam erros, um novo lote foi criado."));
    EXPECT_EQ(aplicada.Titulo, QStringLiteral("Confirmar Arquivo"));
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoConfirmado);
    EXPECT_EQ(LoteDaDivida(1), lote);
    EXPECT_EQ(LoteDaDivida(2), aplicada.LoteErro);
    EXPECT_EQ(SituacaoDoLote(aplicada.LoteErro), loteProtestoErro);
    EXPECT_EQ(LoteDaDivida(3), aplicada.LoteRemovidos);
    EXPECT_EQ(SituacaoDoLote(aplicada.LoteRemovidos), loteProtestoAberto);
    // Trimmed so that blanks padding a fixed-width column do not count as a difference.
    EXPECT_EQ(ColunaDaDivida("CD_PROTOCOLO_CARTORIO", 1).toString().trimmed(), QStringLiteral("0000012345"));
    EXPECT_EQ(ColunaDaDivida("ID_CARTORIO", 1).toInt(), 1);
    EXPECT_TRUE(ColunaDaDivida("DT_OCORRENCIA", 1).isNull());
    EXPECT_TRUE(ColunaDaDivida("VL_TITULO", 1).isNull());
    EXPECT_EQ(ColunaDaDivida("ID_ERRO_1", 2).toInt(), 1);
    EXPECT_TRUE(ColunaDaDivida("ID_ERRO_2", 2).isNull());
    // Kept for comparison after the return file, which must leave this date as it is.
    const QDateTime confirmada = ColunaDaDivida("DT_CONFIRMACAO", 1).toDateTime();
    EXPECT_TRUE(confirmada.isValid());
    // Still under protest.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_DIVIDA where DT_RETORNO is null")), 3);

    // Debts 2 and 3 have left the lot by now, so the file's second row matches none of its debts:
    // IdProtesto is 0 there and the row gets no log entry, which is why two rows give a count of
    // 1.
    const TLeituraRetornoProtesto retorno = Ler(TTipoRetornoProtesto::Retorno, lote, Fixture("retorno_um.txt"));
    ASSERT_EQ(retorno.Linhas.size(), 2);
    EXPECT_TRUE(retorno.Linhas[0].Preenchida);
    EXPECT_EQ(retorno.Linhas[0].VlTitulo.toDouble(), 0.12);
    EXPECT_EQ(retorno.Linhas[0].VlDemaisDespesas.toDouble(), 1.5);
    EXPECT_EQ(retorno.Linhas[0].DtConfirmacao, confirmada);
    EXPECT_EQ(retorno.Linhas[1].IdProtesto, 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_LOG where HISTORICO like 'Importar Retorno (TXT)%'")),
              1);
    const TAplicacaoRetornoProtesto protestada = Aplicar(TTipoRetornoProtesto::Retorno, lote, retorno);
    // The sentence about a new lot is fixed text: it appears here too, although LoteErro is 0 and
    // no lot was made.
    EXPECT_EQ(protestada.Mensagem, QStringLiteral("Lote protestado com sucesso. Se haviam erros, um novo lote foi criado."));
    EXPECT_EQ(protestada.LoteErro, 0);
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoProtestado);
    EXPECT_TRUE(ColunaDaDivida("DT_RETORNO", 1).toDateTime().isValid());
    EXPECT_EQ(ColunaDaDivida("DT_CONFIRMACAO", 1).toDateTime(), confirmada);
    EXPECT_EQ(ColunaDaDivida("TP_OCORRENCIA", 1).toString().trimmed(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(ColunaDaDivida("VL_DEMAIS_DESPESAS", 1).toDouble(), 1.5);
    EXPECT_EQ(ColunaDaDivida("DT_OCORRENCIA", 1).toDateTime().date(), QDate(2024, 4, 5));
    // The debt in the error lot kept its confirmation's answer.
    EXPECT_TRUE(ColunaDaDivida("DT_RETORNO", 2).isNull());
    EXPECT_EQ(ColunaDaDivida("CD_PROTOCOLO_CARTORIO", 2).toString().trimmed(), QStringLiteral("0000012346"));
}

// The XML files read as the text ones do, and a second confirmation keeps
// the first date.
TEST_P(RetornoProtesto, XmlESegundaConfirmacao)
{
    const int lote = LoteGerado();
    // Both files are read before anything is applied, so the two readings meet the debts in the
    // same state and can be compared row by row.
    const TLeituraRetornoProtesto texto = Ler(TTipoRetornoProtesto::Confirmacao, lote, Fixture("confirmacao_tres.txt"));
    const TLeituraRetornoProtesto xml = Ler(TTipoRetornoProtesto::Confirmacao, lote, Fixture("confirmacao_tres.xml"));
    EXPECT_TRUE(xml.Xml);
    ASSERT_EQ(xml.Linhas.size(), texto.Linhas.size());
    for (qsizetype i = 0; i < xml.Linhas.size(); ++i) {
        SCOPED_TRACE(i);
        const TLinhaRetornoProtesto &x = xml.Linhas[i];
        const TLinhaRetornoProtesto &t = texto.Linhas[i];
        EXPECT_EQ(x.IdDivida, t.IdDivida);
        EXPECT_EQ(x.Cartorio, t.Cartorio);
        EXPECT_EQ(x.Protocolo, t.Protocolo);
        EXPECT_EQ(x.TpOcorrencia, t.TpOcorrencia);
        EXPECT_EQ(x.DtProtocolo, t.DtProtocolo);
        EXPECT_EQ(x.DtOcorrencia, t.DtOcorrencia);
        EXPECT_DOUBLE_EQ(x.VlCustasProtesto, t.VlCustasProtesto);
        EXPECT_DOUBLE_EQ(x.VlCustasCartorio, t.VlCustasCartorio);
        EXPECT_EQ(x.DsErros, t.DsErros);
    }
    // The heading names the format, so the three rows logged for the text file are not counted
    // here.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_LOG where HISTORICO like 'Importar Confirmacao (XML)%'")),
              3);
    Aplicar(TTipoRetornoProtesto::Confirmacao, lote, xml);
    const QDateTime primeira = ColunaDaDivida("DT_CONFIRMACAO", 1).toDateTime();
    ASSERT_TRUE(primeira.isValid());
    // Applying left the lot confirmed, and a confirmation is accepted for a generated lot alone,
    // so the state is put back by hand before the second file.
    Banco().Executar(QStringLiteral("update KOLT_PROTESTO set TP_LOTE = 1 where ID_PROTESTO = %1").arg(lote));
    // A fixed moment far from the present: the two applications run so close together that a
    // rewritten date could otherwise pass for the kept one.
    Executar(QStringLiteral("update KOLT_PROTESTO_DIVIDA set DT_CONFIRMACAO = :D where ID_DIVIDA = 1"),
             {{QStringLiteral("D"), QDateTime(QDate(2024, 3, 27), QTime(10, 30))}});
    // Read back from the table instead of using the literal, so the precision of the server's date
    // column plays no part in the comparison.
    const QDateTime guardada = ColunaDaDivida("DT_CONFIRMACAO", 1).toDateTime();
    const TLeituraRetornoProtesto segunda = Ler(TTipoRetornoProtesto::Confirmacao, lote, Fixture("confirmacao_tres.txt"));
    ASSERT_EQ(segunda.Linhas.size(), 3);
    // The reading itself takes the stored date in place of the present moment; applying must then
    // leave it in the table.
    EXPECT_EQ(segunda.Linhas[0].DtConfirmacao, guardada);
    Aplicar(TTipoRetornoProtesto::Confirmacao, lote, segunda);
    EXPECT_EQ(ColunaDaDivida("DT_CONFIRMACAO", 1).toDateTime(), guardada);
}

// A wrong name reads nothing. A hostile or broken answer is refused whole,
// naming what is wrong: nothing is logged, nothing applied, the lot stays
// generated.
TEST_P(RetornoProtesto, ArquivosRecusados)
{
    const int lote = LoteGerado();
    const QString texto = Fixture("confirmacao_tres.txt");
    // The first has 2603 for the lot's 2503, the second 888 for 999, the third one digit too many.
    // A wrong name is reported through NomeValido and not thrown, unlike the broken contents
    // further down.
    for (const char *nome : {"C9992603.241", "C8882503.241", "C9992503.2411"}) {
        SCOPED_TRACE(nome);
        const TLeituraRetornoProtesto l = Ler(TTipoRetornoProtesto::Confirmacao, lote, texto, QString::fromLatin1(nome));
        EXPECT_FALSE(l.NomeValido);
        EXPECT_TRUE(l.Linhas.isEmpty());
    }

    const QStringList linhas = texto.split(QStringLiteral("\r\n"));   // five records and the empty end
    // Overwrites part of one record in a copy of the file. Record and position count from 1, hence
    // the two subtractions, and as many characters are replaced as are given, so the record keeps
    // its length. For example (5, 597, "0006") changes the last four of the trailer's 600
    // characters.
    const auto comCampo = [&](int registro, int posicao, const QString &valor) {
        QStringList l = linhas;
        l[registro - 1].replace(posicao - 1, valor.size(), valor);
        return l.join(QStringLiteral("\r\n"));
    };
    // Both files on disk carry a name that fits the lot, so it is their kind or size that gets
    // refused. Opening a FIFO for reading normally blocks until a writer appears, so a check that
    // came after the opening would hang the test.
    const QString caminhoFifo = QDir(FPasta.path()).filePath(QStringLiteral("C9992503.241"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(caminhoFifo).constData(), 0600), 0);
    // In a folder of its own, because the FIFO already holds this name in FPasta.
    const QString caminhoGrande = QDir(FPasta.path()).filePath(QStringLiteral("grande/C9992503.241"));
    QDir(FPasta.path()).mkpath(QStringLiteral("grande"));
    {
        // The inner block closes the file before the cases below read it.
        QFile grande(caminhoGrande);
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
        ASSERT_TRUE(grande.resize(TamanhoMaximoArquivoRetornoProtesto + 1));   // sparse: costs no disk
    }
    const QString xml = Fixture("confirmacao_tres.xml");
    // Record 2 appears twice, which makes six records under a trailer that still says five. The
    // count is what gets reported, not the repeated debt.
    QStringList repetida = linhas;
    repetida.insert(2, linhas[1]);
    QString retornoRuim = Fixture("retorno_um.txt");
    // A record takes 602 characters, 600 and the CR LF, so this lands in record 2, at its position
    // 247. The new text has the same 14 characters as the one it replaces, which leaves the length
    // valid and the "X" as the sole fault.
    retornoRuim.replace(602 + 246, 14, QStringLiteral("0000000000012X"));

    // Recusa is a fragment of the expected message, long enough to tell which check refused the
    // file.
    struct Caso
    {
        const char *Nome;
        TTipoRetornoProtesto Tipo;
        QString Texto;
        QString Caminho;   // read from disk when given
        const char *Recusa;
    };
    const TTipoRetornoProtesto C = TTipoRetornoProtesto::Confirmacao;
    // Each case breaks one thing. Cutting at 602 * 2 + 300 leaves 300 characters of record 3,
    // while 602 * 3 ends on a whole record that is not the trailer. With bare CRs the file is a
    // single line of 5 * 600 characters and the 4 CRs between records, 3004, the closing one not
    // counted. The XML cut before its trailer is incomplete; with the trailer element removed it
    // is well formed but still refused.
    const Caso casos[] = {
        {"cortado no meio de uma linha", C, texto.left(602 * 2 + 300), {}, "Registro 3: tem 300 caracteres"},
        {"cortado no fim de uma linha", C, texto.left(602 * 3), {}, "não termina pelo registro de rodapé"},
        {"vazio", C, QString(), {}, "O arquivo está vazio."},
        {"só CR", C, QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\r")), {}, "Registro 1: tem 3004 caracteres"},
        {"contagem do rodapé errada", C, comCampo(5, 597, QStringLiteral("0006")), {},
         "O rodapé do arquivo informa 6 registros, mas o arquivo tem 5"},
        {"linha repetida", C, repetida.join(QStringLiteral("\r\n")), {}, "informa 5 registros, mas o arquivo tem 6"},
        {"sem cabeçalho", C, comCampo(1, 1, QStringLiteral("1")), {}, "não começa pelo registro de cabeçalho"},
        {"dívida não numérica", C, comCampo(3, 199, QStringLiteral("X2")), {}, "Registro 3: 'X2' não é um código"},
        {"dívida repetida", C, comCampo(3, 199, QStringLiteral("1 ")), {}, "Registro 3: a dívida 1 já consta do registro 2"},
        {"valor não numérico", C, comCampo(2, 467, QStringLiteral("00000012X0")), {},
         "Registro 2, campo 35: o valor \"00000012X0\" não é um número."},
        {"custa negativa", C, comCampo(3, 508, QStringLiteral("-000000500")), {},
         "Registro 3, campo 40: o valor \"-000000500\" é negativo."},
        {"valor do retorno não numérico", TTipoRetornoProtesto::Retorno, retornoRuim, {}, "campo 17: o valor"},
        {"XML cortado", C, xml.left(xml.indexOf(QStringLiteral("<tl"))), {}, "O arquivo XML está incompleto"},
        {"XML sem rodapé", C, QString(xml).remove(QRegularExpression(QStringLiteral("<tl[^>]*>"))), {},
         "O arquivo XML não tem o registro de rodapé"},
        {"FIFO", C, {}, caminhoFifo, "não é um arquivo comum"},
        {"acima do limite", C, {}, caminhoGrande, "acima do limite de"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        QString mensagem;
        try {
            // The two paths are refused while being read, before Ler is reached; the texts are
            // refused by Ler. If nothing is thrown, mensagem stays empty and the check below
            // fails.
            const QString conteudo = c.Caminho.isEmpty() ? c.Texto : LerArquivoRetornoProtesto(c.Caminho);
            Ler(c.Tipo, lote, conteudo);
        } catch (const EKoltErro &erro) {
            mensagem = erro.Mensagem();
        }
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.Recusa))) << mensagem.toStdString();
    }
    // Checked once, after all the cases, since a leftover of any of them would show. Several
    // faults lie in record 3, so this also proves that the good row before it was not logged.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_LOG")), 0);
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoGerado);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_DIVIDA where DT_CONFIRMACAO is not null")), 0);
}

// Wrong states are refused; a file of header and trailer only advances the
// lot; two debts with errors land in one error lot.
TEST_P(RetornoProtesto, EstadosELoteDeErroUnico)
{
    const int lote = LoteGerado();
    const QString vazio = ArquivoTexto({});
    QString titulo;
    // The empty reading would be refused for having no debts, as shown further down; getting this
    // message instead proves that the lot's state is checked first.
    EXPECT_EQ(Recusa([&] { Aplicar(TTipoRetornoProtesto::Retorno, lote, {}); }, &titulo),
              QStringLiteral("Só é possível importar Retorno de arquivo com tipo: Confirmado"));
    const int aberto = TLotesProtesto::NovoLote(TParametrosProtesto::Ler());
    EXPECT_EQ(Recusa([&] { ExigirSituacaoRetornoProtesto(TTipoRetornoProtesto::Confirmacao, TLotesProtesto::Ler(aberto)); }),
              QStringLiteral("Só é possível confirmar arquivo com tipo: Gerado"));
    EXPECT_EQ(Recusa([&] { Aplicar(TTipoRetornoProtesto::Confirmacao, aberto, {}); }),
              QStringLiteral("Só é possível confirmar arquivo com tipo: Gerado"));

    // Each inner list is one debt, as pairs of position and text. "01" at 486 is the first error
    // place. "0314" at 558 fills the second and third with two digits each, 03 and 14, leaving the
    // first blank, so a debt can have errors with ID_ERRO_1 null.
    const QString erros = ArquivoTexto({{{199, QStringLiteral("1")}, {486, QStringLiteral("01")}},
                                        {{199, QStringLiteral("2")}, {558, QStringLiteral("0314")}},
                                        {{199, QStringLiteral("3")}}});
    const TAplicacaoRetornoProtesto a =
        Aplicar(TTipoRetornoProtesto::Confirmacao, lote, Ler(TTipoRetornoProtesto::Confirmacao, lote, erros));
    ASSERT_NE(a.LoteErro, 0);
    EXPECT_EQ(a.LoteRemovidos, 0);
    EXPECT_EQ(LoteDaDivida(1), a.LoteErro);
    EXPECT_EQ(LoteDaDivida(2), a.LoteErro);
    EXPECT_EQ(LoteDaDivida(3), lote);
    EXPECT_TRUE(ColunaDaDivida("ID_ERRO_1", 2).isNull());
    EXPECT_EQ(ColunaDaDivida("ID_ERRO_2", 2).toInt(), 3);
    EXPECT_EQ(ColunaDaDivida("ID_ERRO_3", 2).toInt(), 14);
    // The lot itself, the open one made above and one error lot for both debts; an error lot for
    // each debt would give 4.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO")), 3);

    // A file of header and trailer, or one whose debts are all of other
    // lots, applies nothing: refused, the lot stays confirmed.
    const TLeituraRetornoProtesto nada = Ler(TTipoRetornoProtesto::Retorno, lote, vazio);
    EXPECT_TRUE(nada.Linhas.isEmpty());
    EXPECT_FALSE(nada.Aplicavel());
    EXPECT_TRUE(Recusa([&] { Aplicar(TTipoRetornoProtesto::Retorno, lote, nada); }).startsWith(
        QStringLiteral("Nenhuma dívida do arquivo pertence a este lote")));
    // Debt 1 sits in the error lot by now, so its row is read and listed but belongs to no debt of
    // this lot.
    const TLeituraRetornoProtesto alheia =
        Ler(TTipoRetornoProtesto::Retorno, lote, ArquivoTexto({{{199, QStringLiteral("1")}}}));
    ASSERT_EQ(alheia.Linhas.size(), 1);
    EXPECT_FALSE(alheia.Aplicavel());
    EXPECT_FALSE(Recusa([&] { Aplicar(TTipoRetornoProtesto::Retorno, lote, alheia); }).isEmpty());
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoConfirmado);
}

// A failure at the third row undoes the whole file: the rows before it,
// the lots it made and the lot's state.
TEST_P(RetornoProtesto, FalhaNaTerceiraLinhaDesfazTudo)
{
    const int lote = LoteGerado();
    TLeituraRetornoProtesto leitura = Ler(TTipoRetornoProtesto::Confirmacao, lote, Fixture("confirmacao_tres.txt"));
    ASSERT_EQ(leitura.Linhas.size(), 3);
    // Occurrence "3" on the first and errors on the second: both new lots
    // are made before the third fails (its protocol does not fit).
    leitura.Linhas[0].TpOcorrencia = QStringLiteral("3");
    leitura.Linhas[1].DsErros = QStringLiteral("[1] x");
    leitura.Linhas[2].Protocolo = QStringLiteral("012345678901234567890");
    leitura.Linhas[2].TpOcorrencia.clear();
    // The wording is not fixed here, since the same test runs on different servers; it is enough
    // that there is a refusal.
    EXPECT_FALSE(Recusa([&] { Aplicar(TTipoRetornoProtesto::Confirmacao, lote, leitura); }).isEmpty());
    EXPECT_EQ(SituacaoDoLote(lote), loteProtestoGerado);
    // The generated lot alone is left, so the error lot and the open one were undone along with
    // the rows.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_DIVIDA where ID_PROTESTO = %1").arg(lote)), 3);
    // ID_CARTORIO is looked at as well, because a row that kept its answer without the date would
    // otherwise go unseen.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO_DIVIDA where DT_CONFIRMACAO is not null or "
                                    "ID_CARTORIO is not null")),
              0);
}

// Two stations applying one lot: the second waits for the first's lock on
// the lot, then finds it no longer generated.
TEST_P(RetornoProtesto, DuasEstacoesAplicandoUmLote)
{
    const int lote = LoteGerado();
    const TLeituraRetornoProtesto leitura = Ler(TTipoRetornoProtesto::Confirmacao, lote, Fixture("confirmacao_tres.txt"));
    {
        // This outer transaction keeps the work of Aplicar uncommitted, and with it the lock on
        // the lot's row, until Confirmar is called.
        TTransacao primeira(AliasPadrao);
        Aplicar(TTipoRetornoProtesto::Confirmacao, lote, leitura);
        // Setting CONTA to itself changes no data but needs the row's lock, so the other
        // connection has to wait until the callback commits.
        EXPECT_TRUE(OutraConexaoEspera(
            Banco().Parametros(),
            QStringLiteral("update KOLT_PROTESTO set CONTA = CONTA where ID_PROTESTO = %1").arg(lote),
            [&] { primeira.Confirmar(); }));
    }
    // The reading is the one made before the first application and still looks applicable; the
    // refusal comes from the lot's state, taken again from the database.
    EXPECT_EQ(Recusa([&] { Aplicar(TTipoRetornoProtesto::Confirmacao, lote, leitura); }),
              QStringLiteral("Só é possível confirmar arquivo com tipo: Gerado"));
    // The lot, its error lot and its open lot, all from the first application; a second pass would
    // have added more.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_PROTESTO")), 3);
}

// Repeats the TEST_P cases for each server in the list, with the server's name in the test's name.
// The RetornoProtestoCampos tests need no database and run once.
INSTANTIATE_TEST_SUITE_P(Servidores, RetornoProtesto, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
