// The lot consultation and the batch printing of process documents, on
// both servers, without windows.

#include "BancoTeste.h"
#include "CenarioLotes.h"
#include "ConjuntoDados.h"
#include "ConsultaLotesAjuizamento.h"
#include "MesclaPDF.h"
#include "MontagemKitPeticao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Runs the lot consultation and the kit printing classes against a test database and checks what
// they return and what they leave in the tables. The empty fixtures inherit scenario helpers,
// called in a fixed order: a lot first, then its executions, then kits and lot inscriptions, which
// need the ids already created. Results are read back through a dataset, which is prepared and
// then opened, or with direct SQL counts. TEST_P bodies run once per server supplied by
// ServidoresDeTeste, while the plain TEST bodies check text parsing, wording and sorting without a
// fixture.
class ConsultaLotesAjuizamento : public TCenarioLotes<TesteBanco>
{
};

// The lot list: counts, values and open court costs per lot, the
// situation, archived lots only on request, the panel's attorney matched by
// the lot's executions and its filter code by situation.
TEST_P(ConsultaLotesAjuizamento, ListaDeLotesComContagensECustas)
{
    // The counts expected further down come from this setup: two executions with one party each,
    // plus the co-responsible party added to b, give 2 processes and 3 parties. The last argument
    // of Kit is the sending state. With 1 on a and 2 on b, the lot as a whole has to read as
    // pending with an error.
    const int lote = Lote();
    const int a = Execucao(lote);
    const int b = Execucao(lote);
    Dados.AlterarDivida(PrimeiraDivida(a), QStringLiteral("D017"), 12);
    Dados.ParteProcesso(b, 2, Dados.Pessoa(QStringLiteral("Corresponsável")), 1);
    Kit(lote, a, 1);
    Kit(lote, b, 2);
    // Court costs: a quantity, a fixed amount half paid, one paid off, one
    // whose reason has a value of its own.
    cenario_lotes::InserirLinha(QStringLiteral("KOLT_MOTIVO_TRAMITACOES"), {{QStringLiteral("ID_MOTIVO_TRAMITACAO"), 1}, {QStringLiteral("POSSUI_VALOR"), QStringLiteral("Q")}, {QStringLiteral("VALOR"), 2.0}});
    cenario_lotes::InserirLinha(QStringLiteral("KOLT_MOTIVO_TRAMITACOES"), {{QStringLiteral("ID_MOTIVO_TRAMITACAO"), 2}, {QStringLiteral("POSSUI_VALOR"), QStringLiteral("A")}, {QStringLiteral("VALOR"), 10.0}});
    cenario_lotes::InserirLinha(QStringLiteral("KOLT_MOTIVO_TRAMITACOES"), {{QStringLiteral("ID_MOTIVO_TRAMITACAO"), 3}, {QStringLiteral("POSSUI_VALOR"), QStringLiteral("N")}, {QStringLiteral("VALOR"), 0.0}});
    cenario_lotes::InserirLinha(QStringLiteral("KOLT_MOTIVO_TRAMITACOES"), {{QStringLiteral("ID_MOTIVO_TRAMITACAO"), 4}, {QStringLiteral("POSSUI_VALOR"), QStringLiteral("S")}, {QStringLiteral("VALOR"), 50.0}});
    // Columns are id, execution, reason, amount and paid fraction. Row 1 counts 5 x 2.0 = 10. Row
    // 2 ignores its own 99 and takes the reason's 10, half paid, so 5 stay open. Row 3 is fully
    // paid and leaves 0. Row 5 leaves its own 3. The expected total of 18 therefore has no share
    // from row 4, neither its 8 nor the 50 of its reason.
    const QList<std::tuple<int, int, int, double, double>> tramitacoes = {
        {1, a, 1, 5.0, 0.0}, {2, b, 2, 99.0, 0.5}, {3, b, 3, 7.0, 1.0}, {4, a, 4, 8.0, 0.0}, {5, a, 3, 3.0, 0.0}};
    for (const auto &[id, execucao, motivo, valor, fracao] : tramitacoes)
        cenario_lotes::InserirLinha(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
                     {{QStringLiteral("ID_TRAMITACAO"), id}, {QStringLiteral("ID_EXECUCAO"), execucao},
                      {QStringLiteral("ID_MOTIVO_TRAMITACAO"), motivo}, {QStringLiteral("VALOR"), valor},
                      {QStringLiteral("FRACAO_PAGA"), fracao}});
    // Both lots that follow belong to this second attorney, one archived and one not. That lets
    // the attorney filter below show that it still leaves archived lots out.
    const int outroProcurador = Dados.Procurador(QStringLiteral("Dra. Outra"), 0, true);
    const int arquivado = Lote(1);
    Execucao(arquivado, 2, outroProcurador);
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE set ARQUIVADO = 1 where ID_LOTE = :ID"), {{QStringLiteral("ID"), arquivado}});
    const int aguardando = Lote(1);
    Execucao(aguardando, 2, outroProcurador);

    TConjuntoDados dados;
    // The same dataset serves the whole test. A Preparar call sets up the next query and Abrir
    // then runs it, so values may be read only after Abrir.
    TConsultaLotesAjuizamento::PrepararLotes(dados, false);
    dados.Abrir();
    ASSERT_EQ(dados.Quantidade(), 2);
    // Moves to the lot's row, because the test assumes nothing about the order of the list. ASSERT
    // stops here if the lot is missing, as the checks below would otherwise read another row.
    ASSERT_TRUE(dados.Localizar(QStringLiteral("ID_LOTE"), lote));
    EXPECT_EQ(dados.Valor(QStringLiteral("QTDE_PROCESSOS")).toInt(), 2);
    EXPECT_EQ(dados.Valor(QStringLiteral("QTDE_PARTES_PROCESSO")).toInt(), 3);
    EXPECT_DOUBLE_EQ(dados.Valor(QStringLiteral("TOTAL_VALOR_AJUIZADO")).toDouble(), 201.0);
    EXPECT_DOUBLE_EQ(dados.Valor(QStringLiteral("TOTAL_DESPESAS_JUDICIAIS")).toDouble(), 10.0 + 5.0 + 3.0);
    // This situation id is not the code the filter takes: the lot shows 3 here, yet it is found
    // further down with filter code 4. The two numberings must not be swapped.
    EXPECT_EQ(dados.Valor(QStringLiteral("ID_ST_LOTE")).toInt(), 3);
    EXPECT_EQ(dados.Valor(QStringLiteral("ST_LOTE")).toString(), QStringLiteral("Envio pendente (com erro)"));
    EXPECT_EQ(dados.Valor(QStringLiteral("DS_USUARIO")).toString(), QStringLiteral("Ana Clara"));

    TConsultaLotesAjuizamento::PrepararLotes(dados, true);
    dados.Abrir();
    EXPECT_EQ(dados.Quantidade(), 3);
    ASSERT_TRUE(dados.Localizar(QStringLiteral("ID_LOTE"), arquivado));
    EXPECT_EQ(dados.Valor(QStringLiteral("ST_LOTE")).toString(), QStringLiteral("Arquivado"));

    // The attorney of the panel: the lots with an execution of his.
    TConsultaLotesAjuizamento::PrepararLotes(dados, false, outroProcurador);
    dados.Abrir();
    ASSERT_EQ(dados.Quantidade(), 1);
    // Two lots have an execution of this attorney, but the archived one stays hidden because the
    // second argument is false.
    EXPECT_EQ(dados.Valor(QStringLiteral("ID_LOTE")).toInt(), aguardando);
    // Filter code 4: pending with errors.
    TConsultaLotesAjuizamento::PrepararLotes(dados, false, 0, 4);
    dados.Abrir();
    ASSERT_EQ(dados.Quantidade(), 1);
    EXPECT_EQ(dados.Valor(QStringLiteral("ID_LOTE")).toInt(), lote);

    TConsultaLotesAjuizamento::PrepararExecucoes(dados, lote);
    dados.Abrir();
    ASSERT_EQ(dados.Quantidade(), 2);
    // No row is searched for here, so the execution list must begin with a, the first one created.
    EXPECT_EQ(dados.Valor(QStringLiteral("DS_DEVEDOR")).toString(), QStringLiteral("Devedor %1").arg(a));
    EXPECT_EQ(dados.Valor(QStringLiteral("DS_PROCURADOR")).toString(), QStringLiteral("Dr. Teste"));
    EXPECT_EQ(dados.Valor(QStringLiteral("INSC_ORIGEM")).toString(), QStringLiteral("INS-%1").arg(a));
    // The CDA number is the D017 of the debt followed by its year: 12 and 2020 give 122020.
    EXPECT_EQ(dados.Valor(QStringLiteral("NR_CDA")).toString(), QStringLiteral("122020"));
}

// The suite name differs from the fixture's on purpose of the framework's rules: GoogleTest does
// not allow TEST and a fixture-based TEST_P to share one suite name.
TEST(ConsultaLotesAjuizamentoTextos, SituacaoDeEnvio)
{
    // With no sending code, the second argument decides the text: 2 means nothing was generated, 3
    // means filed by hand. Once there is a code, the code decides, and one without a wording of
    // its own, such as 9, is shown as its digits.
    EXPECT_EQ(TConsultaLotesAjuizamento::TextoSituacaoEnvio(QVariant(), 2), QStringLiteral("Sem arquivos gerados"));
    EXPECT_EQ(TConsultaLotesAjuizamento::TextoSituacaoEnvio(QVariant(), 3), QStringLiteral("Processo ajuizado manualmente"));
    EXPECT_EQ(TConsultaLotesAjuizamento::TextoSituacaoEnvio(4, 2),
              QStringLiteral("Erro ao enviar - Verificar na seção \"Correção de Erro de Envio\""));
    EXPECT_EQ(TConsultaLotesAjuizamento::TextoSituacaoEnvio(9, 2), QStringLiteral("9"));
}

// The documents rebuilt from the stored filing: São Paulo's amounts in
// cents, the petition from the Processo line; Rio de Janeiro's from the
// DADOS_CDA lines, their amounts read with a comma whatever the locale.
TEST_P(ConsultaLotesAjuizamento, DocumentosDoXMLArmazenado)
{
    const int lote = Lote();
    const int execucao = Execucao(lote);
    const int divida = PrimeiraDivida(execucao);
    // The petition comes first and the CDA after it. The petition carries the execution's id as
    // its number, and the CDA file name carries the debt's id, so the debt passed to XmlSP has to
    // be one that belongs to this execution.
    const QList<TDocumentoProcesso> sp = TConsultaLotesAjuizamento::Documentos(cenario_lotes::XmlSP(divida), true, execucao);
    ASSERT_EQ(sp.size(), 2);
    EXPECT_EQ(sp.at(0).Tipo, QStringLiteral("Petição"));
    EXPECT_EQ(sp.at(0).Numero, QString::number(execucao));
    EXPECT_DOUBLE_EQ(sp.at(0).Valor, 150.46);
    EXPECT_EQ(sp.at(0).NomeDocumento, QStringLiteral("Peticao7.pdf"));
    EXPECT_EQ(sp.at(1).Tipo, QStringLiteral("CDA"));
    EXPECT_EQ(sp.at(1).Numero, QStringLiteral("1232020"));
    EXPECT_EQ(sp.at(1).Data, QDate(2020, 5, 4));
    EXPECT_DOUBLE_EQ(sp.at(1).Valor, 9.95);
    EXPECT_EQ(sp.at(1).NomeDocumento, QStringLiteral("CDA%1.pdf").arg(divida));
    EXPECT_EQ(sp.at(1).Inscricao, QStringLiteral("INS-%1").arg(execucao));
    EXPECT_EQ(sp.at(1).Modulo, QStringLiteral("IPTU"));

    const int rj = Execucao(lote);
    // XmlRJ takes no arguments, so its CDA numbers are fixed and the debts must be made to match
    // them: D017 123 of 2020 is 1232020, and 456 of 2021 is 4562021. Without these numbers the
    // inscriptions checked below could not be found from the execution's debts.
    Dados.AlterarDivida(PrimeiraDivida(rj), QStringLiteral("D017"), 123);
    const int segunda = Divida(rj, 0, QStringLiteral("2021"));
    Dados.AlterarDivida(segunda, QStringLiteral("D017"), 456);
    const QList<TDocumentoProcesso> docs = TConsultaLotesAjuizamento::Documentos(cenario_lotes::XmlRJ(), false, rj);
    ASSERT_EQ(docs.size(), 3);
    EXPECT_EQ(docs.at(0).NomeDocumento, QStringLiteral("Peticao9.pdf"));
    // The petition's amount is the sum of its CDAs: 1234.56 + 10.44 = 1245.00.
    EXPECT_DOUBLE_EQ(docs.at(0).Valor, 1245.0);
    EXPECT_EQ(docs.at(1).Numero, QStringLiteral("1232020"));
    EXPECT_DOUBLE_EQ(docs.at(1).Valor, 1234.56);
    EXPECT_EQ(docs.at(1).Inscricao, QStringLiteral("INS-%1").arg(rj));
    // Here a CDA has the petition's file name, unlike the São Paulo case, where it has a PDF of
    // its own.
    EXPECT_EQ(docs.at(1).NomeDocumento, QStringLiteral("Peticao9.pdf"));
    EXPECT_EQ(docs.at(2).Numero, QStringLiteral("4562021"));
    EXPECT_DOUBLE_EQ(docs.at(2).Valor, 10.44);
    EXPECT_EQ(docs.at(2).Inscricao, QStringLiteral("INS-%1").arg(rj));

    // A stored XML without the expected lines gives no documents.
    EXPECT_TRUE(TConsultaLotesAjuizamento::Documentos("<x/>", true, execucao).isEmpty());
    EXPECT_TRUE(TConsultaLotesAjuizamento::Documentos("<x/>", false, execucao).isEmpty());
}

// Removing executions from a lot, each in its own unit.
TEST_P(ConsultaLotesAjuizamento, RemocaoDeExecucoes)
{
    // The last unsent execution of a lot whose others are filed: the lot
    // is sent.
    const int lote = Lote();
    const int filed = Execucao(lote);
    const int unsent = Execucao(lote);
    Kit(lote, filed, 1);
    Kit(lote, unsent, 0);
    const int divida = PrimeiraDivida(unsent);
    InscricaoNoLote(lote, PrimeiraDivida(filed));
    InscricaoNoLote(lote, divida);
    // The result has one entry per execution asked for, in the order given. An execution already
    // filed is not an error: it comes back with Removida false and the call carries on with the
    // next.
    auto removidas = TConsultaLotesAjuizamento::RemoverExecucoes(lote, {filed, unsent});
    ASSERT_EQ(removidas.size(), 2);
    EXPECT_FALSE(removidas.at(0).Removida);   // sent: left without a message
    EXPECT_TRUE(removidas.at(1).Removida);
    // Only the filed execution remains, so the lot itself is kept and its status moves to 3. A lot
    // left with nothing is deleted instead, as the next block checks.
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = :ID"), lote).toInt(), 3);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO = :ID"), unsent), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_PARTES_PROCESSO"), QStringLiteral("ID_EXECUCAO = :ID"), unsent), 0);
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE_INSCRICOES"), QStringLiteral("ID_DIVIDA = :ID"), divida), 0);
    // The debt outlives its execution: the row is still there, with D016 at N and no execution
    // linked. The coalesce is needed because joining a null to text gives null in standard SQL,
    // which would hide the D016 value as well.
    EXPECT_EQ(Valor(QStringLiteral("select D016 || '|' || coalesce(ID_EXECUCAO, 0) from KOLT_LDIVIDA where D000 = :ID"), divida).toString(),
              QStringLiteral("N|0"));
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO = :ID"), filed), 1);
    EXPECT_EQ(Auditorias(QStringLiteral("Removeu o processo de execução pré-ajuizado de ID %1").arg(unsent)), 1);
    // A refused removal leaves no audit entry, so the trail names only what was really removed.
    EXPECT_EQ(Auditorias(QStringLiteral("Removeu o processo de execução pré-ajuizado de ID %1").arg(filed)), 0);

    // The only execution of a lot with no inscriptions left: the lot goes.
    const int sozinho = Lote();
    const int unica = Execucao(sozinho);
    // State 2 can be removed just like state 0 above; it is state 1 that holds an execution in its
    // lot.
    Kit(sozinho, unica, 2);
    InscricaoNoLote(sozinho, PrimeiraDivida(unica));
    TConsultaLotesAjuizamento::RemoverExecucoes(sozinho, {unica});
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE"), QStringLiteral("ID_LOTE = :ID"), sozinho), 0);

    // A removal that fails half way: that execution stays whole, the
    // earlier ones stay removed, the later ones are not touched.
    const int terceiro = Lote();
    const int primeira = Execucao(terceiro);
    const int presa = Execucao(terceiro);
    const int ultima = Execucao(terceiro);
    for (int execucao : {primeira, presa, ultima})
        InscricaoNoLote(terceiro, PrimeiraDivida(execucao));
    // This row points at the middle execution and is the only thing that sets it apart from its
    // neighbours, so it is what makes the removal fail. Placing it in the middle leaves one
    // execution before the failure and one after it to check.
    cenario_lotes::InserirLinha(QStringLiteral("KOLT_INTIMACAO"), {{QStringLiteral("ID_INTIMACAO"), 77}, {QStringLiteral("ID_EXECUCAO"), presa}});
    EXPECT_THROW(TConsultaLotesAjuizamento::RemoverExecucoes(terceiro, {primeira, presa, ultima}), EKoltErro);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO = :ID"), primeira), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO = :ID"), presa), 1);
    // The party and the debt link must still be there: whatever part of this removal ran before
    // the error is undone with it. Splitting the steps over several transactions would leave the
    // execution without its parties or debts.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_PARTES_PROCESSO"), QStringLiteral("ID_EXECUCAO = :ID"), presa), 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("ID_EXECUCAO = :ID"), presa), 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO = :ID"), ultima), 1);
    EXPECT_EQ(Auditorias(QStringLiteral("pré-ajuizado de ID %1").arg(presa)), 0);
}

// A kit exported is the stored archive, written as IDExecucao_<id>.zip in
// the folder chosen.
TEST_P(ConsultaLotesAjuizamento, ExportacaoDoKit)
{
    const int lote = Lote();
    const int execucao = Execucao(lote);
    const int semKit = Execucao(lote);
    // The content is not a real zip, so the comparison below holds only if the stored bytes are
    // written out unchanged, without being opened or packed again.
    Kit(lote, execucao, 0, cenario_lotes::XmlSP(1), QByteArrayLiteral("PK-arquivo"));
    // Declared before the QFile, so it is destroyed after it: the file is closed by the time the
    // temporary folder is deleted.
    QTemporaryDir pasta;
    const QString arquivo = TConsultaLotesAjuizamento::ExportarZip(pasta.path(), execucao);
    EXPECT_EQ(arquivo, QDir(pasta.path()).filePath(QStringLiteral("IDExecucao_%1.zip").arg(execucao)));
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArrayLiteral("PK-arquivo"));
    EXPECT_THROW(TConsultaLotesAjuizamento::ExportarZip(pasta.path(), semKit), EKoltErro);
    // The failed export must not leave an empty or partial file behind, so the folder still holds
    // just the first zip.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1);
}

TEST_P(ConsultaLotesAjuizamento, ArquivarDuasVezesAuditaDuasVezes)
{
    const int lote = Lote();
    TConsultaLotesAjuizamento::Arquivar({lote}, true);
    TConsultaLotesAjuizamento::Arquivar({lote}, true);
    // Archiving a lot that is already archived changes nothing in the flag, yet it is recorded
    // again: the audit follows the calls, not the changes of state.
    EXPECT_EQ(Auditorias(QStringLiteral("Arquivou o lote de id %1").arg(lote)), 2);
    EXPECT_EQ(Valor(QStringLiteral("select ARQUIVADO from ZEQ_LOTE where ID_LOTE = :ID"), lote).toInt(), 1);
    TConsultaLotesAjuizamento::Arquivar({lote}, false);
    EXPECT_EQ(Valor(QStringLiteral("select ARQUIVADO from ZEQ_LOTE where ID_LOTE = :ID"), lote).toInt(), 0);
    EXPECT_EQ(Auditorias(QStringLiteral("Desarquivou o lote de id %1").arg(lote)), 1);
}

// ---- Batch printing, headless

TEST(MontagemKitPesquisa, TextosDePesquisa)
{
    using T = TPesquisaProcesso::TTipo;
    struct Caso
    {
        QString texto;
        T tipo;
        int id;
        QString numero;
        int ano;
    };
    // Digits alone are an execution id, and a slash separates number and year. Only four digits of
    // the year count, so 20201 gives 2020, and a year that is not numeric gives 0. Twenty digits
    // are a CNJ number. Twenty-five are a date of eight, of which the year is kept, and a number
    // of seventeen without its leading zeros: 04052020 and 00000000000000077 give 77 of 2020.
    const QList<Caso> casos = {
        {QStringLiteral("123"), T::IdExecucao, 123, {}, 0},
        {QStringLiteral("123/2020"), T::Numero, 0, QStringLiteral("123"), 2020},
        {QStringLiteral("123/20201"), T::Numero, 0, QStringLiteral("123"), 2020},
        {QStringLiteral("123/abcd"), T::Numero, 0, QStringLiteral("123"), 0},
        {QStringLiteral("15001234520248260100"), T::Cnj, 0, {}, 0},
        {QStringLiteral("0405202012345678901234567"), T::Numero, 0, QStringLiteral("12345678901234567"), 2020},
        {QStringLiteral("0405202000000000000000077"), T::Numero, 0, QStringLiteral("77"), 2020},
    };
    for (const Caso &caso : casos) {
        const TPesquisaProcesso p = TMontagemKitPeticao::InterpretarPesquisa(caso.texto);
        EXPECT_EQ(p.Tipo, caso.tipo) << caso.texto.toStdString();
        EXPECT_EQ(p.IdExecucao, caso.id) << caso.texto.toStdString();
        EXPECT_EQ(p.Numero, caso.numero) << caso.texto.toStdString();
        EXPECT_EQ(p.Ano, caso.ano) << caso.texto.toStdString();
    }
    // Checked apart from the table, since Caso has no CNJ field. The digits are kept as typed,
    // without punctuation.
    EXPECT_EQ(TMontagemKitPeticao::InterpretarPesquisa(QStringLiteral("15001234520248260100")).Cnj,
              QStringLiteral("15001234520248260100"));
    // 25 digits whose first eight are no date, or a date and no number.
    for (const QString &texto : {QStringLiteral("3213202012345678901234567"), QStringLiteral("04052020|12")}) {
        // A try block rather than EXPECT_THROW, because the title and message of the refusal are
        // checked too. ADD_FAILURE covers the case where nothing is thrown.
        try {
            TMontagemKitPeticao::InterpretarPesquisa(texto);
            ADD_FAILURE() << texto.toStdString();
        } catch (const ERecusa &e) {
            EXPECT_EQ(e.Titulo(), QStringLiteral("Pesquisar"));
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Não há suporte para pesquisa do termo informado!"));
        }
    }
    // The twenty digits are split into groups of 7, 2, 4, 1, 2 and 4.
    EXPECT_EQ(TMontagemKitPeticao::FormatarCnj(QStringLiteral("15001234520248260100")), QStringLiteral("1500123-45.2024.8.26.0100"));
}

TEST(MontagemKitPesquisa, OrdemDeImpressao)
{
    // The fields are id, name, type, selected and order. Layout 5 comes first with order 0, ahead
    // of any petition. Among those of order 1 the petition 30 precedes the CDAs, which follow by
    // id, 10 and then 20. Layout 40 also has order 0 but is not selected, so it is dropped.
    QList<TLayoutKit> layouts = {{20, QStringLiteral("CDA b"), TLayoutKit::CDA, true, 1},
                                 {30, QStringLiteral("Petição"), TLayoutKit::Peticao, true, 1},
                                 {10, QStringLiteral("CDA a"), TLayoutKit::CDA, true, 1},
                                 {40, QStringLiteral("Outra"), TLayoutKit::Peticao, false, 0},
                                 {5, QStringLiteral("Primeira"), TLayoutKit::CDA, true, 0}};
    QList<int> ids;
    for (const TLayoutKit &l : TMontagemKitPeticao::OrdemImpressao(layouts))
        ids << l.Id;
    EXPECT_EQ(ids, (QList<int>{5, 30, 10, 20}));
}

class MontagemKitPeticao : public TCenarioLotes<TesteBanco>
{
};

// Searches against the processes, the print order over processes and debts,
// the merged document, and the profiles.
TEST_P(MontagemKitPeticao, ProcessosDocumentosEPerfis)
{
    const int lote = Lote();
    const int a = Execucao(lote);
    const int b = Execucao(lote);
    Divida(b, 0, QStringLiteral("2021"));
    const int semDividas = Dados.Execucao(1, QStringLiteral("77"), 2019);
    Dados.AlterarExecucao(a, QStringLiteral("PROCESSO_CNJ"), QStringLiteral("15001234520248260100"));

    // Reduces a list of processes to their ids in the same sequence, so that the comparisons below
    // check the order as well as the content.
    const auto ids = [](const QList<TProcessoKit> &processos) {
        QList<int> lista;
        for (const TProcessoKit &p : processos)
            lista << p.IdExecucao;
        return lista;
    };
    EXPECT_EQ(ids(TMontagemKitPeticao::Pesquisar(TMontagemKitPeticao::InterpretarPesquisa(QString::number(a)))), QList<int>{a});
    EXPECT_EQ(ids(TMontagemKitPeticao::Pesquisar(TMontagemKitPeticao::InterpretarPesquisa(QStringLiteral("15001234520248260100")))),
              QList<int>{a});
    EXPECT_EQ(ids(TMontagemKitPeticao::Pesquisar(TMontagemKitPeticao::InterpretarPesquisa(QStringLiteral("77/2019")))),
              QList<int>{semDividas});
    // The long form of the search made just above: the date gives 2019 and the padded number gives
    // 77, so it must reach the same process.
    EXPECT_EQ(ids(TMontagemKitPeticao::Pesquisar(TMontagemKitPeticao::InterpretarPesquisa(QStringLiteral("0101201900000000000000077")))),
              QList<int>{semDividas});
    // The order asked for is kept and the repeated b is dropped, so the process is not printed
    // twice. The indexes used below rely on this: 1 is the one without debts and 2 is a.
    const QList<TProcessoKit> processos = TMontagemKitPeticao::Processos({b, semDividas, a, b});
    ASSERT_EQ(ids(processos), (QList<int>{b, semDividas, a}));
    EXPECT_EQ(processos.at(2).ProcessoCnj, QStringLiteral("1500123-45.2024.8.26.0100"));
    EXPECT_EQ(processos.at(2).Contribuinte, QStringLiteral("Devedor %1").arg(a));
    EXPECT_EQ(processos.at(2).Inscricao, QStringLiteral("INS-%1").arg(a));
    EXPECT_EQ(processos.at(1).Documento, QStringLiteral("<Sem Documento>"));

    // Two layouts of the same order: the petition first, then by id; a
    // process without debts adds nothing for the CDA layout.
    const QList<TLayoutKit> ordem = TMontagemKitPeticao::OrdemImpressao(
        {{11, QString(), TLayoutKit::CDA, true, 1}, {10, QString(), TLayoutKit::Peticao, true, 1}});
    cenario_lotes::TRenderizadorLote renderizador;
    const QList<QByteArray> documentos = TMontagemKitPeticao::Renderizar(processos, ordem, renderizador, nullptr);
    const QList<int> dividasB = InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :ID order by D000"),
                                            {{QStringLiteral("ID"), b}});
    ASSERT_EQ(dividasB.size(), 2);
    // Printing goes process by process, not layout by layout: the petition once per process, then
    // the CDA layout once per debt, by ascending D000. That makes 3 documents for b, 1 for the
    // process without debts and 2 for a, the 6 pages counted after merging.
    EXPECT_EQ(renderizador.Chamadas,
              (QStringList{QStringLiteral("P10:%1").arg(b), QStringLiteral("C11:%1").arg(dividasB.at(0)),
                           QStringLiteral("C11:%1").arg(dividasB.at(1)), QStringLiteral("P10:%1").arg(semDividas),
                           QStringLiteral("P10:%1").arg(a), QStringLiteral("C11:%1").arg(PrimeiraDivida(a))}));
    int paginas = 0;
    const QByteArray pdf = TMontagemKitPeticao::Mesclar(documentos, &paginas);
    EXPECT_EQ(paginas, documentos.size());
    EXPECT_EQ(ContarPaginasPDF(pdf), 6);

    // A rendering error ends the print with its message.
    renderizador.LayoutFalho = 10;
    try {
        TMontagemKitPeticao::Renderizar(processos, ordem, renderizador, nullptr);
        ADD_FAILURE() << "a failing layout printed";
    } catch (const EKoltErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Relatório Sem Moldura para ser Impresso ou Visualizado"));
    }

    // Profiles: saved by a clean section name; loading one whose layouts
    // were deleted selects the rest.
    Layout(10, TLayoutKit::Peticao, QStringLiteral("Petição inicial"));
    Layout(11, TLayoutKit::CDA, QStringLiteral("CDA"));
    Layout(12, TLayoutKit::CDA, QStringLiteral("Inativo"), 0);
    // The inactive layout 12 is not listed. The petition is at index 0, so index 1 is layout 11,
    // the one deleted further down.
    QList<TLayoutKit> layouts = TMontagemKitPeticao::Layouts();
    ASSERT_EQ(layouts.size(), 2);
    EXPECT_EQ(layouts.at(0).Tipo, TLayoutKit::Peticao);
    layouts[0].Selecionado = true;
    layouts[0].Ordem = 2;
    layouts[1].Selecionado = true;
    layouts[1].Ordem = 1;
    TMontagemKitPeticao::SalvarPerfil(QStringLiteral("Execução Fiscal!"), layouts);
    // The accents, the space and the exclamation mark are gone from the stored name. Loading and
    // deleting below use this cleaned name, not the one typed. The comparison also requires that
    // no other profile exists.
    EXPECT_EQ(TMontagemKitPeticao::Perfis(), QStringList{QStringLiteral("ExecucaoFiscal")});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = 11"), {});
    // The list is read again after the deletion, so the selection and the order 2 checked below
    // can only have come from the saved profile. CarregarPerfil marks the layouts in the list it
    // is given.
    QList<TLayoutKit> restantes = TMontagemKitPeticao::Layouts();
    EXPECT_EQ(TMontagemKitPeticao::CarregarPerfil(QStringLiteral("ExecucaoFiscal"), restantes), 1);
    ASSERT_EQ(restantes.size(), 1);
    EXPECT_TRUE(restantes.at(0).Selecionado);
    EXPECT_EQ(restantes.at(0).Ordem, 2);
    TMontagemKitPeticao::ExcluirPerfil(QStringLiteral("ExecucaoFiscal"));
    EXPECT_TRUE(TMontagemKitPeticao::Perfis().isEmpty());
}

// A TEST_P body runs only through an instantiation of its own fixture, so both classes need a line
// here. A new parameterized fixture needs one too.
INSTANTIATE_TEST_SUITE_P(Servidores, ConsultaLotesAjuizamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, MontagemKitPeticao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
