/*
 * Exercises the batch generation of debt notices against real databases, running the whole suite
 * once for each server in ServidoresDeTeste. The fixture stores a layout, a batch and debts, and
 * the tests then follow the batch's own order: save the settings, add debts, generate notices,
 * then print them or step back. Outcomes are mostly read back with direct SQL, so what was stored
 * is checked apart from what the methods return. Some tests replace the renderer with a stub, to
 * study grouping and failures without a real document. The batch id ties items, notices and detail
 * rows together throughout.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "LayoutDocumento.h"
#include "MesclaPDF.h"
#include "NotificacaoDividaLote.h"
#include "PaginasPreparadas.h"
#include "RelToPDF.h"
#include "ServicosDicionario.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace {

// Shared ground for the tests. GoogleTest builds a new instance for each test, so the queued
// answers and recorded questions in dialogos never carry over; the global Info does outlive the
// instance and is therefore saved and put back.
class NotificacaoDividaLote : public TesteBancoDividas
{
protected:
    // The base set-up runs first, and the user code is changed only after Info has been copied;
    // copying later would keep 31 as the value to restore.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        dialogos.Estrito = true;   // the logic shows nothing it was not asked to
        FInfo = Info;
        // The audit check in GeracaoPorInscricao looks for this number at the end of the audit
        // text, so the two must change together.
        Info.Codigo_Usuario = 31;
    }
    // Undoes SetUp in reverse order: the global goes back before the base takes down its part.
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A notice layout of one detail band showing the debt.
    int Layout()
    {
        TLayoutDocumento layout;
        // This is a reference into layout, so the component appended to it below is part of what
        // Gravar() stores; a copy would leave the stored band empty.
        TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
        TComponenteLayout campo;
        campo.Tipo = TTipoComponente::Campo;
        campo.Caixa = QRectF(0, 0, 90, 6);
        campo.Campo = QStringLiteral("D000");
        detalhe.Componentes.append(campo);
        // One above the highest id. On an empty table max is null, coalesce makes it 0 and the
        // first id is 1. Each call inserts its row before returning, so a second call in the same
        // test gets the next id.
        const int id = Inteiro(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from UVE_RELATORIOS_ESPECIFICOS"));
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO, "
                                  "ST_RELATORIO) values (:ID, 'KOLT', 11, 'Notificação', :RELATORIO, 1)"));
        c.Vincular(QStringLiteral("ID"), id);
        // The saved layout travels as a bound value and not as part of the SQL text, so its
        // content needs no quoting.
        c.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
        c.Executar();
        return id;
    }
    // Saves a ready batch with a layout of its own. In these tests grupo 1 groups by debtor and 2
    // by origin inscription. A seqNum of 0 keeps the first number NovoLote gave; a test that
    // checks numbers passes one. SalvarLote writes the new Id into the struct it receives, so the
    // returned copy can be used at once.
    TLoteNotificacao Lote(int grupo, int seqNum = 0)
    {
        TLoteNotificacao lote = TNotificacaoDividaLote::NovoLote();
        lote.Descricao = QStringLiteral("Lote de teste");
        lote.Grupo = grupo;
        lote.Modelo = Layout();
        if (seqNum > 0)
            lote.SeqNum = seqNum;
        TNotificacaoDividaLote::SalvarLote(lote);
        return lote;
    }
    // Year and amount are fixed so that tests differ only in debtor and inscription.
    // FiltroDosGrupos relies on the 50.0: its limit of 60 lies between one debt and two.
    int Divida(int devedor, const QString &inscricao)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2023");
        divida.Devedor = devedor;
        divida.Inscricao = inscricao;
        return TDadosTeste(AliasPadrao).Divida(divida, 50.0);
    }
    // Builds the filter that picks the given debts: {3, 7} becomes "A.D000 in (3,7)". The alias A
    // has to match the query the filter is added to, and the list needs at least one debt, since
    // an empty one would give "in ()".
    QString Entre(const QList<int> &dividas)
    {
        QStringList ids;
        for (int d : dividas)
            ids.append(QString::number(d));
        return QStringLiteral("A.D000 in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // Reads one number from a query. QVariant::toInt turns a null into 0, so an expected 0 covers
    // both a stored zero and a null.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    int Notificacoes(int lote)
    {
        return Inteiro(QStringLiteral("select count(*) from KOLT_NOTIFICACOES_GERADAS where LOTE = %1").arg(lote));
    }
    // Detail rows are tied to a batch through their notice, hence the join; a row whose notice
    // does not exist is not counted here.
    int Detalhes(int lote)
    {
        return Inteiro(QStringLiteral("select count(*) from KOLT_NOTIFICACOES_DETALHE X join KOLT_NOTIFICACOES_GERADAS N "
                                      "on N.IDNOTIFICACAOGERADA = X.ID_NOTIFICACAO where N.LOTE = %1")
                           .arg(lote));
    }
    // The values met in these tests are 0 for an item still waiting, 1 for one generated and 4 for
    // one whose group failed.
    int StatusItem(int lote, int divida)
    {
        return Inteiro(QStringLiteral("select ST_LOTE_ITEM from KOLT_NOTIFICACAO_LOTE_ITEM where ID_LOTE = %1 and "
                                      "ID_DIVIDA = %2")
                           .arg(lote)
                           .arg(divida));
    }

    // Stands in for the clerk: answers are queued in respostas before the call that will ask, and
    // the questions asked are kept in perguntas for counting.
    TDialogosTeste dialogos;
    TInfo FInfo;
};

// The settings refuse all their missing fields in one message.
TEST_P(NotificacaoDividaLote, ConfiguracaoRecusaOsCamposFaltantesJuntos)
{
    TLoteNotificacao lote = TNotificacaoDividaLote::NovoLote();
    // Only the grouping is spoiled by hand. Description and model stay as NovoLote leaves them,
    // which already counts as not filled in.
    lote.Grupo = -1;
    try {
        TNotificacaoDividaLote::SalvarLote(lote);
        // Reached only if SalvarLote returns normally; without it a missing refusal would let the
        // test pass unnoticed.
        ADD_FAILURE() << "sem recusa";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Titulo(), QStringLiteral("Validar Preenchimento"));
        EXPECT_EQ(recusa.Mensagem(), QStringLiteral("Forma de agrupamento de dividas não preenchido\nDescrição do lote não "
                                                    "preenchida\nModelo de Notificação não preenchido"));
    }
    // The refusal comes before the batch receives an id, so the struct can be corrected and saved
    // again as new.
    EXPECT_EQ(lote.Id, 0);
    const TLoteNotificacao salvo = Lote(2);
    EXPECT_GT(salvo.Id, 0);
    // An ordinary batch starts at stage 1, where debts are added. Compare the individual batch in
    // NotificacaoIndividual, which starts at 3.
    EXPECT_EQ(salvo.Etapa, 1);
    EXPECT_EQ(TNotificacaoDividaLote::LerLote(salvo.Id).Descricao, QStringLiteral("Lote de teste"));
}

// Grouping by debtor: one notice per debtor, numbered upward from the
// batch's first number, one detail row per debt, the PDF stored, no guide.
// Adding a debt twice keeps one item; a debt cancelled meanwhile is left
// out; a second run without reprocessing does nothing, with it the notices
// are replaced keeping their numbers; going back deletes them.
TEST_P(NotificacaoDividaLote, GeracaoPorDevedorRetomadaEVoltaDeEtapa)
{
    TDadosTeste dados(AliasPadrao);
    const int ana = dados.Pessoa(QStringLiteral("ANA NOTIFICADA"));
    const int beto = dados.Pessoa(QStringLiteral("BETO NOTIFICADO"));
    const int a1 = Divida(ana, QStringLiteral("NOT-1"));
    const int a2 = Divida(ana, QStringLiteral("NOT-2"));
    const int b1 = Divida(beto, QStringLiteral("NOT-3"));
    const int cancelada = Divida(beto, QStringLiteral("NOT-4"));
    const TLoteNotificacao lote = Lote(1, 7000);

    // The result counts the items newly added, not the debts matched. All four debts are still
    // open here, so all four enter; the next two calls match debts already present, once by filter
    // and once by a list of ids, and both give 0.
    EXPECT_EQ(TNotificacaoDividaLote::AdicionarDividas(lote.Id, Entre({a1, a2, b1, cancelada}), {}, 0), 4);
    EXPECT_EQ(TNotificacaoDividaLote::AdicionarDividas(lote.Id, Entre({a1}), {}, 0), 0);
    EXPECT_EQ(TNotificacaoDividaLote::AdicionarDividas(lote.Id, QString(), {a1, b1}, 0), 0);
    // The debt is cancelled after its item exists, so the counts below show that the state of the
    // debt is looked at again and not only when it is added.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 4 where D000 = %1").arg(cancelada));
    TNotificacaoDividaLote::PassarEtapa(lote.Id);

    const TContagemNotificacoes antes = TNotificacaoDividaLote::Contar(lote.Id);
    // Four items less the cancelled one leave 3 debts; they belong to two debtors, hence 2
    // notices, both still waiting.
    EXPECT_EQ(antes.Itens, 3);
    EXPECT_EQ(antes.Total, 2);
    EXPECT_EQ(antes.Aguardando, 2);

    // No stub renderer is set here, so the stored layout itself is rendered; the page count
    // further down depends on that.
    TNotificacaoDividaLote geracao;
    // The second argument asks for reprocessing; false takes only groups still waiting.
    const TResultadoGeracao resultado = geracao.Gerar(lote.Id, false, QString(), 0, nullptr);
    EXPECT_EQ(resultado.Geradas, 2);
    EXPECT_EQ(resultado.Falhas, 0);
    // With no failure the batch closes without asking. The strict dialogs would not accept a
    // question here, as no answer was queued.
    EXPECT_TRUE(resultado.Encerrado);
    EXPECT_EQ(TNotificacaoDividaLote::LerLote(lote.Id).Status, 1);
    EXPECT_EQ(Notificacoes(lote.Id), 2);
    EXPECT_EQ(Detalhes(lote.Id), 3);
    // The cancelled debt's item is not removed or marked as failed; it simply stays waiting in a
    // closed batch.
    EXPECT_EQ(StatusItem(lote.Id, cancelada), 0);
    const int daAna = Inteiro(QStringLiteral("select ID_NOTIFICACAO_GERADA from KOLT_NOTIFICACAO_LOTE_ITEM where ID_DIVIDA = %1")
                                  .arg(a1));
    EXPECT_EQ(daAna, Inteiro(QStringLiteral("select ID_NOTIFICACAO_GERADA from KOLT_NOTIFICACAO_LOTE_ITEM where ID_DIVIDA = %1")
                                 .arg(a2)));
    // A notice covering several debts still names one in its own row, here Ana's first; the full
    // set is in the detail rows.
    EXPECT_EQ(Inteiro(QStringLiteral("select DIVIDA from KOLT_NOTIFICACOES_GERADAS where IDNOTIFICACAOGERADA = %1").arg(daAna)), a1);
    // With two notices, a lowest number of 7000 and a highest of 7001 prove that the numbering has
    // neither a gap nor a repeat.
    EXPECT_EQ(Inteiro(QStringLiteral("select min(SEQ_NUM) from KOLT_NOTIFICACOES_GERADAS where LOTE = %1").arg(lote.Id)), 7000);
    EXPECT_EQ(Inteiro(QStringLiteral("select max(SEQ_NUM) from KOLT_NOTIFICACOES_GERADAS where LOTE = %1").arg(lote.Id)), 7001);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_NOTIFICACOES_GERADAS where LOTE = %1 and ID_GUIA_QUITACAO is "
                                     "null and ID_MODELO_GUIA is null and GUIA_QUITACAO is null")
                          .arg(lote.Id)),
              2);
    TConsulta documento(AliasPadrao);
    documento.Preparar(QStringLiteral("select DOCUMENTO from KOLT_NOTIFICACOES_GERADAS where IDNOTIFICACAOGERADA = :ID"));
    documento.Vincular(QStringLiteral("ID"), daAna);
    documento.Executar();
    // An assertion and not an expectation, because the next line reads the current row and must
    // not run without one.
    ASSERT_TRUE(documento.Proximo());
    EXPECT_GE(ContarPaginasPDF(documento.Valor(0).toByteArray()), 1);

    // Nothing waits: a second run generates nothing; reprocessing replaces
    // both notices under their numbers.
    EXPECT_EQ(geracao.Gerar(lote.Id, false, QString(), 0, nullptr).Geradas, 0);
    // The same instance runs a third time, now with reprocessing. Unchanged counts of 2 and 3 show
    // the old rows were replaced and not added to, and the minimum of 7000 shows the numbers were
    // reused; fresh ones would have begun at 7002.
    EXPECT_EQ(geracao.Gerar(lote.Id, true, QString(), 0, nullptr).Geradas, 2);
    EXPECT_EQ(Notificacoes(lote.Id), 2);
    EXPECT_EQ(Detalhes(lote.Id), 3);
    EXPECT_EQ(Inteiro(QStringLiteral("select min(SEQ_NUM) from KOLT_NOTIFICACOES_GERADAS where LOTE = %1").arg(lote.Id)), 7000);

    // Back from generation: the notices and their details go, the items wait.
    TNotificacaoDividaLote::VoltarEtapa(lote.Id);
    EXPECT_EQ(Notificacoes(lote.Id), 0);
    EXPECT_EQ(Detalhes(lote.Id), 0);
    // With its notice gone the item is waiting again, so the same batch can be generated anew
    // after returning to stage 1.
    EXPECT_EQ(StatusItem(lote.Id, a1), 0);
    EXPECT_EQ(TNotificacaoDividaLote::LerLote(lote.Id).Etapa, 1);
}

// The item editor offers only debts open, in agreement or in execution and
// not in the batch yet, up to the limit; saving adds a debt once (even
// given twice) and removes only stored items not yet generated.
TEST_P(NotificacaoDividaLote, EditorDeItensAdicionaERemoveNumaUnidade)
{
    const int ana = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("ANA EDITADA"));
    const int a = Divida(ana, QStringLiteral("ED-1"));
    const int b = Divida(ana, QStringLiteral("ED-2"));
    const int c = Divida(ana, QStringLiteral("ED-3"));
    const int paga = Divida(ana, QStringLiteral("ED-4"));
    // Puts this debt in a state the editor does not offer, so its absence below is due to its
    // state and not to the filter, which names it.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D000 = %1").arg(paga));
    const TLoteNotificacao lote = Lote(2);
    TNotificacaoDividaLote::AdicionarDividas(lote.Id, Entre({a}), {}, 0);

    // Reduces items to their debt ids in the order received, so the comparisons below check the
    // order as well as the content.
    auto dividas = [](const QList<TItemNotificacao> &itens) {
        QList<int> ids;
        for (const TItemNotificacao &item : itens)
            ids.append(item.Divida);
        return ids;
    };
    const QList<TItemNotificacao> oferecidas = TNotificacaoDividaLote::DividasParaAdicionar(lote.Id, Entre({a, b, c, paga}), {}, 0);
    // Of the four debts named, a is already in the batch and paga is in the wrong state, which
    // leaves b and c.
    EXPECT_EQ(dividas(oferecidas), (QList<int>{b, c}));
    // An offered debt has no stored item yet, and -1 marks that; a stored item carries its real
    // id, which removal needs.
    EXPECT_EQ(oferecidas.first().Item, -1);
    EXPECT_EQ(oferecidas.first().Nome, QStringLiteral("ANA EDITADA"));
    // The limit applies to what is left after the exclusions: a is skipped first, so a limit of 1
    // yields b and not an empty list.
    EXPECT_EQ(dividas(TNotificacaoDividaLote::DividasParaAdicionar(lote.Id, Entre({a, b, c}), {}, 1)), (QList<int>{b}));

    const QList<TItemNotificacao> guardados = TNotificacaoDividaLote::ItensAguardando(lote.Id);
    ASSERT_EQ(dividas(guardados), (QList<int>{a}));
    // The first list holds debts to add, the second holds item ids to remove. From {a}, adding b
    // twice and c while removing a's item ends as {b, c}.
    TNotificacaoDividaLote::SalvarItens(lote.Id, {b, b, c}, {guardados.first().Item});
    EXPECT_EQ(dividas(TNotificacaoDividaLote::ItensAguardando(lote.Id)), (QList<int>{b, c}));

    // A generated item stays when the editor removes it.
    Banco().Executar(QStringLiteral("update KOLT_NOTIFICACAO_LOTE_ITEM set ST_LOTE_ITEM = 1 where ID_DIVIDA = %1").arg(b));
    // Removal goes by item id, so b's must be looked up first.
    const int itemB = Inteiro(QStringLiteral("select ID_NOTIFICACAO_LOTE_ITEM from KOLT_NOTIFICACAO_LOTE_ITEM where ID_DIVIDA = %1").arg(b));
    TNotificacaoDividaLote::SalvarItens(lote.Id, {}, {itemB});
    EXPECT_EQ(StatusItem(lote.Id, b), 1);
}

// The groups list is filtered after the grouping by the fields the
// composer offers (the debtor's name, the notice's value, the failure
// mark), and the limit caps the groups.
TEST_P(NotificacaoDividaLote, FiltroDosGrupos)
{
    TDadosTeste dados(AliasPadrao);
    const int ana = dados.Pessoa(QStringLiteral("ANA FILTRADA"));
    const int beto = dados.Pessoa(QStringLiteral("BETO FILTRADO"));
    const int a1 = Divida(ana, QStringLiteral("FG-1"));
    const int a2 = Divida(ana, QStringLiteral("FG-2"));
    const int b1 = Divida(beto, QStringLiteral("FG-3"));
    const TLoteNotificacao lote = Lote(1);
    TNotificacaoDividaLote::AdicionarDividas(lote.Id, Entre({a1, a2, b1}), {}, 0);
    // Sets the failure mark directly, so the filter on it can be tested without running a
    // generation that fails.
    Banco().Executar(QStringLiteral("update KOLT_NOTIFICACAO_LOTE_ITEM set ST_LOTE_ITEM = 4 where ID_DIVIDA = %1").arg(b1));

    TConstrutorDeFiltro construtor;
    TNotificacaoDividaLote::PrepararFiltroGrupos(construtor, lote.Grupo);
    // Maps each field's caption to its SQL expression. The cases below build their filters from
    // the expressions the composer would use, so a change to those expressions needs no change
    // here.
    QMap<QString, QString> expressao;
    for (const TCampoFiltro &campo : construtor.Campos())
        expressao.insert(campo.DescricaoCampo, campo.NomeCampo);
    // A debtor's group can span several inscriptions, as Ana's does, so no single value exists to
    // filter by and the field is not offered for this grouping.
    EXPECT_FALSE(expressao.contains(QStringLiteral("Inscrição Origem")));
    auto devedores = [&](const QString &filtro, int limite) {
        QList<int> ids;
        for (const TGrupoNotificacao &grupo : TNotificacaoDividaLote::Grupos(lote.Id, false, filtro, limite))
            ids.append(grupo.Devedor);
        return ids;
    };
    // The value case separates the groups because Ana has two debts of 50, together 100 and above
    // 60, while Beto has a single 50. Only Beto's item carries mark 4, so only he answers to the
    // failure filter. The last case has no filter and shows the limit keeping the first group.
    const struct {
        QString filtro;
        int limite;
        QList<int> esperados;
    } casos[] = {
        {QString(), 0, {ana, beto}},
        {expressao.value(QStringLiteral("Nome do Devedor")) + QStringLiteral(" = 'ANA FILTRADA'"), 0, {ana}},
        {expressao.value(QStringLiteral("Valor da Notificação")) + QStringLiteral(" > 60"), 0, {ana}},
        {expressao.value(QStringLiteral("Falhou")) + QStringLiteral(" = 'S'"), 0, {beto}},
        {QString(), 1, {ana}},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(devedores(caso.filtro, caso.limite), caso.esperados) << caso.filtro.toStdString();
}

// Grouped by origin inscription: the debts of one inscription (of any
// year) share one notice.
TEST_P(NotificacaoDividaLote, GeracaoPorInscricao)
{
    const int pessoa = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("ELISA"));
    const int a = Divida(pessoa, QStringLiteral("INSC-A"));
    // Built by hand because the Divida helper fixes the year at 2023, and this case needs the same
    // inscription in another year.
    TDividaTeste outroAno;
    outroAno.Ano = QStringLiteral("2024");
    outroAno.Devedor = pessoa;
    outroAno.Inscricao = QStringLiteral("INSC-A");
    const int a2 = TDadosTeste(AliasPadrao).Divida(outroAno, 30.0);
    const int b = Divida(pessoa, QStringLiteral("INSC-B"));
    const TLoteNotificacao lote = Lote(2);
    TNotificacaoDividaLote::AdicionarDividas(lote.Id, Entre({a, a2, b}), {}, 0);
    TNotificacaoDividaLote geracao;
    // Grouping alone is under test, so fixed bytes replace the document; the generator stores them
    // without needing a real PDF.
    geracao.DefinirRenderizador([](int, TConjuntoDados &, TConjuntoDados &) { return QByteArray("%PDF-teste"); });
    EXPECT_EQ(geracao.Gerar(lote.Id, false, QString(), 0, nullptr).Geradas, 2);
    EXPECT_EQ(Notificacoes(lote.Id), 2);
    EXPECT_EQ(Detalhes(lote.Id), 3);
    const QString notificacao = QStringLiteral("select ID_NOTIFICACAO_GERADA from KOLT_NOTIFICACAO_LOTE_ITEM where ID_DIVIDA = %1");
    EXPECT_EQ(Inteiro(notificacao.arg(a)), Inteiro(notificacao.arg(a2)));
    EXPECT_NE(Inteiro(notificacao.arg(a)), Inteiro(notificacao.arg(b)));
    // An audit line per debt, each with a reference of its own.
    const QString auditoria = QStringLiteral("select count(distinct REFERENCIAL) from UVE_AUDITORIA where OCORRENCIA like "
                                             "'Gerou notifica% de referencial [%1] para a d%vida [%2]. Usu%rio: 31'");
    // The % signs in the pattern stand for accented letters. QString::arg leaves them alone, since
    // it replaces only markers followed by a digit: the first call fills %1 with the layout id,
    // the second %2 with the debt. Exactly one reference must match each debt.
    for (int divida : {a, a2, b})
        EXPECT_EQ(Inteiro(auditoria.arg(lote.Modelo).arg(divida)), 1) << divida;
}

// A group whose document fails leaves nothing of itself but the failure
// mark on its items; the other groups are done and the batch stays open.
TEST_P(NotificacaoDividaLote, GrupoQueFalhaNaoDeixaNadaDeSi)
{
    TDadosTeste dados(AliasPadrao);
    const int primeira = Divida(dados.Pessoa(QStringLiteral("CARLA")), QStringLiteral("NOTF-1"));
    const int ultima = Divida(dados.Pessoa(QStringLiteral("DARIO")), QStringLiteral("NOTF-2"));
    const TLoteNotificacao lote = Lote(0);
    TNotificacaoDividaLote::AdicionarDividas(lote.Id, Entre({primeira, ultima}), {}, 0);
    TNotificacaoDividaLote geracao;
    // The renderer receives the group's debts as a data set, and throwing from it is how a
    // document fails. Only the group holding ultima fails, so the other shows what a neighbour's
    // failure leaves untouched.
    geracao.DefinirRenderizador([&](int, TConjuntoDados &dividas, TConjuntoDados &) {
        if (dividas.Valor(QStringLiteral("D000")).toInt() == ultima)
            throw EKoltErro(QStringLiteral("Falha ao renderizar"));
        return QByteArray("%PDF-teste");
    });
    dialogos.respostas.enqueue(false);   // do not close the batch with errors
    const TResultadoGeracao resultado = geracao.Gerar(lote.Id, false, QString(), 0, nullptr);
    EXPECT_EQ(resultado.Geradas, 1);
    EXPECT_EQ(resultado.Falhas, 1);
    EXPECT_FALSE(resultado.Encerrado);
    // The question about closing is asked once for the run, and the queued "no" is what keeps the
    // batch at status 0.
    EXPECT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_EQ(Notificacoes(lote.Id), 1);
    EXPECT_EQ(Detalhes(lote.Id), 1);
    EXPECT_EQ(StatusItem(lote.Id, primeira), 1);
    EXPECT_EQ(StatusItem(lote.Id, ultima), 4);
    // Looks the rows up by debt and not through Detalhes, whose join would miss a detail row left
    // behind without its notice.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_NOTIFICACOES_DETALHE where ID_DIVIDA = %1").arg(ultima)), 0);
    // Must hold before first() is called on the list; the entry names the debt as text.
    ASSERT_EQ(geracao.Falhas().size(), 1);
    EXPECT_EQ(geracao.Falhas().first().Item, QString::number(ultima));
    EXPECT_EQ(TNotificacaoDividaLote::LerLote(lote.Id).Status, 0);
}

// The groups of one confirmation count their numbers on from the one the
// first read; when a group among them fails, the others are done again and
// still take consecutive numbers from the batch's first.
TEST_P(NotificacaoDividaLote, NumeracaoSeguidaAposGrupoQueFalha)
{
    TDadosTeste dados(AliasPadrao);
    const int primeira = Divida(dados.Pessoa(QStringLiteral("EVA")), QStringLiteral("NUM-1"));
    // The failing group sits between two good ones, so one number is taken before the failure and
    // one after it.
    const int falha = Divida(dados.Pessoa(QStringLiteral("FABIO")), QStringLiteral("NUM-2"));
    const int ultima = Divida(dados.Pessoa(QStringLiteral("GIL")), QStringLiteral("NUM-3"));
    const TLoteNotificacao lote = Lote(0, 8000);
    TNotificacaoDividaLote::AdicionarDividas(lote.Id, Entre({primeira, falha, ultima}), {}, 0);
    TNotificacaoDividaLote geracao;
    geracao.DefinirRenderizador([&](int, TConjuntoDados &dividas, TConjuntoDados &) {
        if (dividas.Valor(QStringLiteral("D000")).toInt() == falha)
            throw EKoltErro(QStringLiteral("Falha ao renderizar"));
        return QByteArray("%PDF-teste");
    });
    dialogos.respostas.enqueue(false);   // do not close the batch with errors
    const TResultadoGeracao resultado = geracao.Gerar(lote.Id, false, QString(), 0, nullptr);
    EXPECT_EQ(resultado.Geradas, 2);
    EXPECT_EQ(resultado.Falhas, 1);
    const QString numero = QStringLiteral("select SEQ_NUM from KOLT_NOTIFICACOES_GERADAS where LOTE = %1 and DIVIDA = %2");
    EXPECT_EQ(Inteiro(numero.arg(lote.Id).arg(primeira)), 8000);
    // The failed group uses up no number: the third debt gets 8001, where a gap would have given
    // 8002.
    EXPECT_EQ(Inteiro(numero.arg(lote.Id).arg(ultima)), 8001);
    EXPECT_EQ(Notificacoes(lote.Id), 2);
}

// Grouped by origin inscription, two debtors sharing one inscription make
// two groups over the same debts: the second replaces the first's notice
// under its number, so the inscription keeps one notice.
TEST_P(NotificacaoDividaLote, InscricaoDeDoisDevedoresTemUmaNotificacao)
{
    TDadosTeste dados(AliasPadrao);
    const int a = Divida(dados.Pessoa(QStringLiteral("HELENA")), QStringLiteral("PART-1"));
    const int b = Divida(dados.Pessoa(QStringLiteral("IVO")), QStringLiteral("PART-1"));
    const int c = Divida(dados.Pessoa(QStringLiteral("IVO")), QStringLiteral("PART-2"));
    const TLoteNotificacao lote = Lote(2, 9000);
    TNotificacaoDividaLote::AdicionarDividas(lote.Id, Entre({a, b, c}), {}, 0);
    TNotificacaoDividaLote geracao;
    geracao.DefinirRenderizador([](int, TConjuntoDados &, TConjuntoDados &) { return QByteArray("%PDF-teste"); });
    // Counts the groups processed, not the notices left: Helena with PART-1, Ivo with PART-1 and
    // Ivo with PART-2 make 3, while only 2 rows remain because the second replaced the first.
    EXPECT_EQ(geracao.Gerar(lote.Id, false, QString(), 0, nullptr).Geradas, 3);
    EXPECT_EQ(Notificacoes(lote.Id), 2);
    // PART-1's notice covers the debts of both debtors, giving 2 rows, and PART-2 adds 1.
    // Replacing the notice does not double the rows of the first two.
    EXPECT_EQ(Detalhes(lote.Id), 3);
    const QString notificacao = QStringLiteral("select ID_NOTIFICACAO_GERADA from KOLT_NOTIFICACAO_LOTE_ITEM where ID_DIVIDA = %1");
    EXPECT_EQ(Inteiro(notificacao.arg(a)), Inteiro(notificacao.arg(b)));
    EXPECT_EQ(Inteiro(QStringLiteral("select SEQ_NUM from KOLT_NOTIFICACOES_GERADAS where IDNOTIFICACAOGERADA = %1")
                          .arg(Inteiro(notificacao.arg(a)))),
              9000);
}

// Printing shows one merged document per segment, whose pages are the
// stored documents (at a small scale: 25 notices in segments of 10 stand
// for 2500 in segments of 1000).
TEST_P(NotificacaoDividaLote, ImpressaoEmSegmentos)
{
    const TLoteNotificacao lote = Lote(0);
    // Despite its name it holds one record, so the detail band prints once and the document has
    // one page.
    TConjuntoDados vazio(QStringLiteral("TB_Dados"));
    vazio.AdicionarCampo(NovoCampo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("D000")));
    vazio.CriarDados();
    vazio.Adicionar();
    vazio.DefinirValor(QStringLiteral("D000"), 1);
    vazio.Gravar();
    QByteArray pdf;
    RelToPDF(lote.Modelo, vazio, pdf);
    // The page counts below stand for numbers of notices only if each stored document has exactly
    // one page.
    ASSERT_EQ(ContarPaginasPDF(pdf), 1);
    {
        // All 25 rows are confirmed as one unit, and the block ends the transaction object before
        // the batch is read.
        TTransacao unidade(AliasPadrao);
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE, DTGERACAO, DOCUMENTO) "
                                  "values (:ID, :LOTE, :DATA, :DOCUMENTO)"));
        for (int i = 1; i <= 25; ++i) {
            c.Vincular(QStringLiteral("ID"), 900000 + i);
            c.Vincular(QStringLiteral("LOTE"), lote.Id);
            // Each notice is dated one second after the previous one, so order by date and order
            // by id agree.
            c.Vincular(QStringLiteral("DATA"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i));
            c.Vincular(QStringLiteral("DOCUMENTO"), pdf);
            c.Executar();
        }
        unidade.Confirmar();
    }
    const QList<int> notificacoes = TNotificacaoDividaLote::Notificacoes(lote.Id);
    ASSERT_EQ(notificacoes.size(), 25);
    QList<int> paginas;
    // The last argument replaces the default segment size. With 10, the 25 one-page documents give
    // two full segments and a remainder of 5, and the callback runs once for each.
    TNotificacaoDividaLote::ImprimirPDF(
        notificacoes, [&](const QByteArray &documento) { paginas.append(ContarPaginasPDF(documento)); }, nullptr, 10);
    EXPECT_EQ(paginas, (QList<int>{10, 10, 5}));
    EXPECT_EQ(TNotificacaoDividaLote::Segmento, 1000);
    // An empty list is refused outright; no empty document is shown.
    EXPECT_THROW(TNotificacaoDividaLote::ImprimirPDF({}, [](const QByteArray &) {}, nullptr), ERecusa);
}

// A batch not merged as PDF prints its stored pages as one composite
// report per segment; stored PDFs cannot join those pages and come merged
// beside them, in the same segment.
TEST_P(NotificacaoDividaLote, ImpressaoCompostaPorSegmento)
{
    const TLoteNotificacao lote = Lote(0);
    TConjuntoDados dados(QStringLiteral("TB_Dados"));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("D000")));
    dados.CriarDados();
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("D000"), 1);
    dados.Gravar();
    QByteArray pdf;
    // The same record is rendered in both stored forms, first as a PDF and then as prepared pages,
    // so the two differ only in format.
    RelToPDF(lote.Modelo, dados, pdf);
    QByteArray paginas;
    RelToStream(Banco().Valor(QStringLiteral("select RELATORIO from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = %1")
                                  .arg(lote.Modelo))
                    .toByteArray(),
                dados, paginas);
    ASSERT_TRUE(TPaginasPreparadas::SaoPaginasPreparadas(paginas));
    // The order matters: with segments of 2 this splits into two sets of pages, then a PDF with
    // pages, then a PDF alone, which covers a pure segment of each kind and a mixed one.
    const QList<QByteArray> documentos = {paginas, paginas, pdf, paginas, pdf};
    {
        TTransacao unidade(AliasPadrao);
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE, DTGERACAO, DOCUMENTO) "
                                  "values (:ID, :LOTE, :DATA, :DOCUMENTO)"));
        for (int i = 0; i < documentos.size(); ++i) {
            c.Vincular(QStringLiteral("ID"), 910000 + i);
            c.Vincular(QStringLiteral("LOTE"), lote.Id);
            c.Vincular(QStringLiteral("DATA"), QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i));
            c.Vincular(QStringLiteral("DOCUMENTO"), documentos.at(i));
            c.Executar();
        }
        unidade.Confirmar();
    }
    QStringList mostrados;
    // Two callbacks keep the forms apart, one for composite reports and one for merged PDFs; both
    // append to the same list, so it also records the order in which they were shown.
    TNotificacaoDividaLote::ImprimirComposto(
        TNotificacaoDividaLote::Notificacoes(lote.Id),
        [&](const TPaginasPreparadas &relatorio) {
            EXPECT_EQ(relatorio.Titulo, QStringLiteral("Notificação de Dívidas"));
            mostrados.append(QStringLiteral("paginas %1").arg(relatorio.Quantidade()));
        },
        [&](const QByteArray &documento) { mostrados.append(QStringLiteral("pdf %1").arg(ContarPaginasPDF(documento))); },
        nullptr, nullptr, 2);
    // The first segment gives one report of 2 pages. The second holds a PDF and pages, and shows
    // the pages first although the PDF was stored earlier. The third has only a PDF, so no report
    // is shown for it.
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("paginas 2"), QStringLiteral("paginas 1"), QStringLiteral("pdf 1"),
                                      QStringLiteral("pdf 1")}));
}

// Individual notices: without an individual batch the clerk is told where
// to make one; with it the debts are notified and printed at once; a
// second time the window has a question to ask first.
TEST_P(NotificacaoDividaLote, NotificacaoIndividual)
{
    const int divida = Divida(TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("FABIO")), QStringLiteral("NOTI-1"));
    TNotificacaoDividaLote notificacao;
    QList<int> paginas;
    const auto mostrar = [&](const QByteArray &pdf) { paginas.append(ContarPaginasPDF(pdf)); };
    // Must come before the batch is saved below, because the refusal depends on there being no
    // individual batch.
    EXPECT_EQ(Recusa([] { TNotificacaoDividaLote::LotesParaNotificacaoIndividual(); }),
              QStringLiteral("Não há lote de notificação individual criado!\r\nÉ necessário "
                             "cadastrar um em Supervisão > Notificações de Dívida"));
    // Built without the Lote helper, because Individual has to be set before the batch is saved.
    TLoteNotificacao lote = TNotificacaoDividaLote::NovoLote();
    lote.Descricao = QStringLiteral("Individual");
    lote.Grupo = 0;
    lote.Modelo = Layout();
    lote.Individual = true;
    TNotificacaoDividaLote::SalvarLote(lote);
    // Saving sets both fields in the caller's struct: an individual batch skips the stages of an
    // ordinary one and starts at status 3 and stage 3.
    EXPECT_EQ(lote.Status, 3);
    EXPECT_EQ(lote.Etapa, 3);
    ASSERT_EQ(TNotificacaoDividaLote::LotesParaNotificacaoIndividual().size(), 1);

    // An empty text means there is nothing to ask and the window may go straight on.
    EXPECT_TRUE(TNotificacaoDividaLote::PerguntaRegerar(lote.Id, {divida}).isEmpty());
    // The debt was never added with AdicionarDividas; this call brings it into the batch,
    // generates the notice and hands the PDF to mostrar.
    EXPECT_TRUE(notificacao.NotificarDividas({divida}, lote, mostrar, nullptr));
    EXPECT_EQ(paginas, QList<int>{1});
    EXPECT_EQ(Notificacoes(lote.Id), 1);
    // Unlike an ordinary batch, which goes to status 1 after a full run, this one keeps its status
    // and can take further debts.
    EXPECT_EQ(TNotificacaoDividaLote::LerLote(lote.Id).Status, 3);

    // PerguntaRegerar only supplies the text; asking is left to the caller. NotificarDividas below
    // goes ahead without any dialog.
    EXPECT_EQ(TNotificacaoDividaLote::PerguntaRegerar(lote.Id, {divida}),
              QStringLiteral("A dívida já tem notificação gerada no lote selecionado!\r\n"
                             "Deseja continuar e gerar novamente notificação para essas dívidas?"));
    EXPECT_TRUE(notificacao.NotificarDividas({divida}, lote, mostrar, nullptr));
    // Shown twice but stored once: the second run replaced the notice and did not add another.
    EXPECT_EQ(paginas.size(), 2);
    EXPECT_EQ(Notificacoes(lote.Id), 1);
}

} // namespace

// Each test runs once per server returned, and NomeServidorTeste supplies the suffix that tells
// the runs apart in the report.
INSTANTIATE_TEST_SUITE_P(Servidores, NotificacaoDividaLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
