/*
 * Checks the list of occurrences bound to a debt, an execution or an instalment: which rows it
 * shows, what its columns and top bar hold, and which actions it refuses. A test inserts rows with
 * the Ocorrencia helper, binds FLista through Vincular and then reads the list's fields and its
 * dataset. The dataset's current row is shared state: Detalhe, VinculoAnexos and the refusals
 * about a row answer for it, so a test moves to the row first. RecInativo and TodasParcelas are
 * set before a Vincular or Recarregar, which fetches the rows with them.
 */
#include "DocumentosOcorrencia.h"
#include "FrameOcorrenciasTeste.h"
#include "ListaOcorrencias.h"

#include <QAbstractItemModelTester>

namespace {

// The values of one field over the list's rows, in their order.
QStringList listaocot_Coluna(TListaOcorrencias &lista, const char *campo)
{
    QStringList valores;
    TConjuntoDados &dados = lista.Ocorrencias();
    for (int i = 0; i < dados.Quantidade(); ++i) {
        // Valor reads the current row, so the loop has to move it; the list is left on its last
        // row, and a test that then needs a given row must go there itself.
        dados.IrPara(i);
        valores << dados.Valor(QString::fromLatin1(campo)).toString();
    }
    return valores;
}

class ListaOcorrencias : public TesteFrameOcorrencias
{
protected:
    // Google Test builds a new fixture object for each test and server, so flags set on this list
    // do not reach the next test.
    TListaOcorrencias FLista;

    void Vincular(const char *tipo, int referencial, const char *janela = "F_CadastroDA")
    {
        FLista.Vincular(QString::fromLatin1(tipo), referencial, true, QString::fromLatin1(janela),
                        QStringLiteral("Cadastro de Dívidas"));
    }
};

// The binding decides the top bar: which choice is on and which may be
// chosen, only in the two windows that show it. A reference of 0 lists
// nothing.
TEST_P(ListaOcorrencias, BarraSuperior)
{
    Ocorrencia({1, "KOCD", 101});
    Ocorrencia({2, "KOPR", 50, 7, "2024-03-02", 0, 1, "5/2024", "h", 0, 9003});
    struct Caso
    {
        const char *nome;
        const char *tipo;
        int referencial;
        const char *janela;
        bool barra;
        TEscolhaBarra escolha;
        int d000;
        int execucao;
        int linhas;
    };
    // The cases share one list, so their order counts: a binding must replace what the one before
    // left, as -1 after 103 shows for reference zero. The last case has to leave vD000 at 101,
    // which the instalment check after the loop expects to find.
    const Caso casos[] = {
        {"execução com dívidas", "KOPR", 50, "frmProcessosExecucao", true, TEscolhaBarra::Execucao, 101, 50, 1},
        {"execução sem dívidas", "KOPR", 60, "frmProcessosExecucao", true, TEscolhaBarra::Execucao, 0, 60, 0},
        {"dívida em execução", "KOCD", 101, "F_CadastroDA", true, TEscolhaBarra::Divida, 101, 50, 1},
        {"dívida fora de execução", "KOCD", 103, "F_CadastroDA", true, TEscolhaBarra::Divida, 103, 0, 0},
        {"referência zero", "KOCD", 0, "F_CadastroDA", true, TEscolhaBarra::Divida, -1, 0, 0},
        {"outra janela", "KOCD", 101, "F_Contribuintes", false, TEscolhaBarra::Divida, 101, 50, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Vincular(c.tipo, c.referencial, c.janela);
        EXPECT_EQ(FLista.BarraVisivel, c.barra);
        EXPECT_EQ(FLista.Escolha, c.escolha);
        EXPECT_EQ(FLista.vD000, c.d000);
        EXPECT_EQ(FLista.vID_Execucao, c.execucao);
        // Both choices hang on the value being at least 1, so 0 and -1 alike disable the debt:
        // execution 60 has vD000 0, reference zero has -1.
        EXPECT_EQ(FLista.DividaHabilitada(), c.d000 >= 1);
        EXPECT_EQ(FLista.ExecucaoHabilitada(), c.execucao >= 1);
        EXPECT_EQ(FLista.Ocorrencias().Quantidade(), c.linhas);
    }
    // An instalment keeps the bar's values of the last debt or execution.
    Vincular("KOPA", 5003);
    EXPECT_EQ(FLista.Escolha, TEscolhaBarra::Nenhuma);
    EXPECT_EQ(FLista.vD000, 101);
    EXPECT_EQ(FLista.AuditoriaForm, QStringLiteral("Formulário: Cadastro de Dívidas || "));
}

// In the execution window a debt binding lists the occurrences of every
// debt of the execution, with the debt and its inscription; debts without
// occurrences give no row. Elsewhere only the debt's own.
TEST_P(ListaOcorrencias, DividasDaExecucao)
{
    Ocorrencia({1, "KOCD", 101, 7, "2024-03-01"});
    // Debt 102 belongs to the same execution as 101, while 103 belongs to none, so its row must
    // stay out although it is the latest debt occurrence.
    Ocorrencia({2, "KOCD", 102, 8, "2024-03-05", 0, 1, "77/2023", "outra", 0, 9001, 9101});
    Ocorrencia({3, "KOCD", 103, 7, "2024-03-06"});
    Ocorrencia({4, "KOPR", 101, 7, "2024-03-07"});   // same origin, another kind

    Vincular("KOCD", 101, "frmProcessosExecucao");
    EXPECT_TRUE(FLista.DividasExec);
    EXPECT_TRUE(FLista.Ocorrencias().Campo(QStringLiteral("ID_DIVIDA")).Visivel);
    EXPECT_EQ(FLista.Ocorrencias().Campo(QStringLiteral("ID_DIVIDA")).RotuloExibido(), QStringLiteral("Ref. Dívida"));
    // The binding names debt 101, yet the occurrence of 102 comes too, and first, being the later
    // one; the columns below follow the same order, 2 then 1.
    EXPECT_EQ(listaocot_Coluna(FLista, "REFERENCIAL"), QStringList({"2", "1"}));
    EXPECT_EQ(listaocot_Coluna(FLista, "ID_DIVIDA"), QStringList({"102", "101"}));
    EXPECT_EQ(listaocot_Coluna(FLista, "IDA"), QStringList({"346/2023", "345/2023"}));
    EXPECT_EQ(listaocot_Coluna(FLista, "USUARIO"), QStringList({"BRUNO", "ANA PAULA"}));
    // Occurrence 2 was inserted with 9101 as its last value and gets a text; occurrence 1 was
    // given none and must still be listed, with an empty text.
    EXPECT_EQ(listaocot_Coluna(FLista, "OCORRENCIA"), QStringList({"PAGA EM DIA", ""}));
    EXPECT_EQ(listaocot_Coluna(FLista, "PARCELA"), QStringList({"Única", "Única"}));

    Vincular("KOCD", 101, "F_CadastroDA");
    EXPECT_FALSE(FLista.DividasExec);
    EXPECT_FALSE(FLista.Ocorrencias().Campo(QStringLiteral("ID_DIVIDA")).Visivel);
    EXPECT_FALSE(FLista.Ocorrencias().Campo(QStringLiteral("REF_CARNE")).Visivel);
    EXPECT_EQ(listaocot_Coluna(FLista, "REFERENCIAL"), QStringList({"1"}));
    EXPECT_EQ(listaocot_Coluna(FLista, "REF_CARNE"), QStringList({"101"}));
    // The types offered to a debt: subjects 2 and 4 (the program's own
    // system types among them).
    QStringList tipos;
    for (const TTipoOcorrenciaFrame &tipo : FLista.Tipos()) {
        EXPECT_TRUE(tipo.Assunto == 2 || tipo.Assunto == 4) << tipo.Descricao.toStdString();
        tipos << tipo.Descricao;
    }
    EXPECT_TRUE(tipos.contains(QStringLiteral("BAIXA")));
    EXPECT_FALSE(tipos.contains(QStringLiteral("VENCIMENTO")));

    // The selected row as the read-only panel shows it.
    FLista.Ocorrencias().IrPara(0);
    const TDetalheOcorrencia detalhe = FLista.Detalhe();
    EXPECT_EQ(detalhe.Numero, QStringLiteral("12"));
    EXPECT_EQ(detalhe.Ano, QStringLiteral("2024"));
    EXPECT_EQ(detalhe.Historico, QStringLiteral("histórico"));
    EXPECT_EQ(detalhe.Data.date(), QDate(2024, 3, 1));
}

// An instalment lists its own occurrences; "Todas as Parcelas" adds every
// instalment of its carnê, each with its number, and keeps the carnê for
// the grouping.
TEST_P(ListaOcorrencias, TodasAsParcelas)
{
    // 5003 and 5000 share carnê 500 while 5011 is outside it, so occurrence 3 must not appear even
    // though it is the latest.
    Ocorrencia({1, "KOPA", 5003, 7, "2024-03-01", 0, 1, "1/2024", "h", 0, 9002});
    Ocorrencia({2, "KOPA", 5000, 7, "2024-03-02", 0, 1, "2/2024", "h", 0, 9002});
    Ocorrencia({3, "KOPA", 5011, 7, "2024-03-03", 0, 1, "3/2024", "h", 0, 9002});

    Vincular("KOPA", 5003);
    EXPECT_TRUE(FLista.AgrupadaPorCarne());
    EXPECT_TRUE(FLista.Ocorrencias().Campo(QStringLiteral("PARCELA")).Visivel);
    EXPECT_EQ(listaocot_Coluna(FLista, "REFERENCIAL"), QStringList({"1"}));
    EXPECT_EQ(listaocot_Coluna(FLista, "PARCELA"), QStringList({"3ª"}));

    // Up to here only the bound instalment was listed; with the flag on, the reload adds 5000
    // because it has the same carnê as 5003.
    FLista.TodasParcelas = true;
    FLista.Recarregar();
    EXPECT_EQ(listaocot_Coluna(FLista, "REFERENCIAL"), QStringList({"2", "1"}));
    EXPECT_EQ(listaocot_Coluna(FLista, "PARCELA"), QStringList({"Única", "3ª"}));
    EXPECT_EQ(listaocot_Coluna(FLista, "REF_CARNE"), QStringList({"500", "500"}));
    EXPECT_EQ(listaocot_Coluna(FLista, "REF"), QStringList({"5003", "5003"}));
    // The text keeps only the last four digits of the number: 123456 gives 3456.
    EXPECT_EQ(TextoParcela(123456), QStringLiteral("3456ª"));
    // The tester checks the model's consistency as it is built; in Warning mode it logs what it
    // finds and does not abort the run.
    QAbstractItemModelTester verificador(&FLista.Ocorrencias(), QAbstractItemModelTester::FailureReportingMode::Warning);
}

// Inactive rows show only with "Exibir Inativos"; superseded ones never.
TEST_P(ListaOcorrencias, ExibirInativos)
{
    // The seventh value is the stored ATIVO: 1 active, 0 inactive, 2 replaced by a correction.
    Ocorrencia({1, "KOCD", 101, 7, "2024-03-01", 0, 1});
    Ocorrencia({2, "KOCD", 101, 7, "2024-03-02", 0, 0});
    Ocorrencia({3, "KOCD", 101, 7, "2024-03-03", 0, 2});
    Vincular("KOCD", 101);
    EXPECT_EQ(listaocot_Coluna(FLista, "REFERENCIAL"), QStringList({"1"}));
    FLista.RecInativo = true;
    FLista.Recarregar();
    EXPECT_EQ(listaocot_Coluna(FLista, "REFERENCIAL"), QStringList({"2", "1"}));
    // Row 0 is occurrence 2, the inactive one. Reading through data() gives the text a view would
    // show, so the stored 0 appears as Não.
    const QModelIndex ativo = FLista.Ocorrencias().index(0, FLista.Ocorrencias().IndiceCampo(QStringLiteral("ATIVO")));
    EXPECT_EQ(FLista.Ocorrencias().data(ativo).toString(), QStringLiteral("Não"));
}

// A corrected occurrence counts the documents of the one it replaced: its
// own and those linked to it, of this module only.
TEST_P(ListaOcorrencias, AnexosPeloPrincipal)
{
    GarantirPivotDocumentos();
    // Occurrence 1 is automatic and already replaced (ATIVO 2); occurrence 2 is its correction and
    // names it as principal in its tenth value.
    Ocorrencia({1, "KOCD", 101, 7, "2024-03-01", 125, 2});
    Ocorrencia({2, "KOCD", 101, 7, "2024-03-02", 0, 1, "12/2024", "corrigida", 1});
    Ocorrencia({3, "KOCD", 101, 7, "2024-03-03"});
    qrySalvarDocumento(QStringLiteral("termo"), "%PDF", QStringLiteral("KOLT"), QStringLiteral("UVE_OCORRENCIAS"), 1,
                       QStringLiteral(".pdf"));
    // Stored under record 999, this document reaches occurrence 1 only through the link made
    // below.
    const int compartilhado = qrySalvarDocumento(QStringLiteral("laudo"), "%PDF", QStringLiteral("KOLT"),
                                                 QStringLiteral("UVE_OCORRENCIAS"), 999, QStringLiteral(".pdf"));
    qrySalvarVinculo(compartilhado, 1);
    qrySalvarDocumento(QStringLiteral("alheio"), "%PDF", QStringLiteral("IPTU"), QStringLiteral("UVE_OCORRENCIAS"), 1,
                       QStringLiteral(".pdf"));

    Vincular("KOCD", 101);
    EXPECT_EQ(listaocot_Coluna(FLista, "REFERENCIAL"), QStringList({"3", "2"}));
    // Occurrence 2 gets 2 from its principal: the document stored under record 1 plus the linked
    // one. The one of module IPTU has the same table and record number and is still left out.
    EXPECT_EQ(listaocot_Coluna(FLista, "QTDEANEXO"), QStringList({"0", "2"}));
    FLista.Ocorrencias().IrPara(1);
    const TVinculoAnexos anexos = FLista.VinculoAnexos();
    EXPECT_EQ(anexos.Tabela, QStringLiteral("UVE_OCORRENCIAS"));
    // The current row is occurrence 2, yet the attachments are tied to record 1, its principal, so
    // a correction keeps the same set of files.
    EXPECT_EQ(anexos.IdRegistro, 1);
    EXPECT_EQ(anexos.Auditar, QStringLiteral("Processo 12/2024"));
    EXPECT_FALSE(anexos.Gerencia);
    FAcessos.chaves << QStringLiteral("UVE_USERS_SUPER");
    EXPECT_TRUE(FLista.VinculoAnexos().Gerencia);
    EXPECT_TRUE(FLista.VinculoAnexos().Pesquisa);
}

// The buttons' checks, in the order the actions make them.
TEST_P(ListaOcorrencias, ConferenciasDasAcoes)
{
    Ocorrencia({1, "KOCD", 101, 7, "2024-03-01", 0, 1});     // the clerk's own
    Ocorrencia({2, "KOCD", 101, 7, "2024-03-02", 125, 1});   // automatic, under the clerk's code
    Ocorrencia({3, "KOCD", 101, 8, "2024-03-03", 0, 1});     // another user's
    Ocorrencia({4, "KOCD", 101, 7, "2024-03-04", 0, 0});     // inactive
    // One text refuses the edit in two cases: an automatic occurrence, even under the clerk's own
    // code, and a manual one of another user.
    const QString automatica = QStringLiteral("Não é permitido alterar ocorrência automática gerada pelo sistema.");
    // For inactivation the author counts, not the origin: occurrence 2 is automatic but the
    // clerk's and passes, occurrence 3 is manual but another user's and is refused.
    const QString outroAutor = QStringLiteral("Não é permitido inativar/ativar ocorrência automática gerada pelo sistema.");
    struct Caso
    {
        const char *nome;
        int referencial;
        QString edicao;
        QString inativacao;
    };
    const Caso casos[] = {
        {"própria manual", 1, QString(), QString()},
        {"automática própria", 2, automatica, QString()},
        {"manual de outro", 3, automatica, outroAutor},
        {"inativa", 4, QStringLiteral("Ocorrência não pode ser editada por estar com situação Inativo."), QString()},
    };
    // Without this the inactive occurrence 4 would not be listed and the ASSERT on Localizar would
    // end the test.
    FLista.RecInativo = true;
    Vincular("KOCD", 101);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(FLista.Ocorrencias().Localizar(QStringLiteral("REFERENCIAL"), c.referencial));
        EXPECT_EQ(FLista.RecusaEdicao(), c.edicao);
        EXPECT_EQ(FLista.RecusaInativacao(), c.inativacao);
    }
    EXPECT_TRUE(FLista.RecusaNovo().isEmpty());
    // The loop ended on occurrence 4, which is inactive, so the question offers to activate it.
    EXPECT_EQ(FLista.PerguntaInativacao(), QStringLiteral("Deseja realmente ativar a ocorrência selecionada?"));

    FAcessos.chaves.clear();
    Vincular("KOCD", 101);
    EXPECT_EQ(FLista.RecusaNovo(), QStringLiteral("Usuário não Possui Acesso ao cadastro de Ocorrências."));
    EXPECT_EQ(FLista.RecusaEdicao(), QStringLiteral("Usuário não Possui Acesso à alterar Ocorrências."));
    EXPECT_EQ(FLista.RecusaInativacao(), QStringLiteral("Usuário não possui acesso à inativar/ativar ocorrências."));

    // Debt 103 has no occurrence. The clerk still lacks the rights, yet the texts speak of the
    // missing row, so the empty list is checked before the rights.
    Vincular("KOCD", 103);
    EXPECT_EQ(FLista.RecusaEdicao(), QStringLiteral("Não há Ocorrência à ser Alterada."));
    EXPECT_EQ(FLista.RecusaInativacao(), QStringLiteral("Não há ocorrência selecionada para inativar ou ativar."));
    EXPECT_EQ(FLista.RecusaAnexos(), QStringLiteral("É preciso criar uma ocorrência antes."));
    EXPECT_EQ(FLista.RecusaImpressao(), QStringLiteral("Não há Ocorrência à ser Impressa."));
}

// Inactivating an automatic occurrence written under the clerk's code
// works through the occurrence's alteration flag, and is audited; shown
// again, it is activated back.
TEST_P(ListaOcorrencias, InativarEAtivar)
{
    Ocorrencia({1, "KOCD", 101, 7, "2024-03-01", 125, 1, "123/2024"});
    Vincular("KOCD", 101);
    EXPECT_EQ(FLista.PerguntaInativacao(), QStringLiteral("Deseja realmente inativar a ocorrência selecionada?"));
    FLista.InativarAtual();
    EXPECT_EQ(Valor(QStringLiteral("select ATIVO from UVE_OCORRENCIAS where REFERENCIAL = 1")), QStringLiteral("0"));
    EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Cadastro de Dívidas || Inativou a Ocorrência de Processo "
                                                "123/2024 do cadastro | referencial 1"));
    // No reload is asked for here: InativarAtual leaves the list up to date, and with RecInativo
    // off its only row is gone.
    EXPECT_TRUE(FLista.Vazia());

    FLista.RecInativo = true;
    FLista.Recarregar();
    ASSERT_FALSE(FLista.Vazia());
    EXPECT_FALSE(FLista.AtualAtiva());
    // The same call works both ways and turns the current row's 0 back into 1.
    FLista.InativarAtual();
    EXPECT_EQ(Valor(QStringLiteral("select ATIVO from UVE_OCORRENCIAS where REFERENCIAL = 1")), QStringLiteral("1"));
    EXPECT_TRUE(UltimaAuditoria().contains(QStringLiteral("|| Ativou a Ocorrência de Processo 123/2024")));
}

// The process check: off unless the protocol module's switch exists and is
// not "1"; the number is looked up padded with zeros, then its subject's
// link to the type.
TEST_P(ListaOcorrencias, ConferenciaDoProcesso)
{
    EXPECT_FALSE(ConferenciaProcessoLigada());
    Protocolo(QStringLiteral("1"));
    EXPECT_FALSE(ConferenciaProcessoLigada());
    // The parameter row is updated in place and the next call already sees it, so the switch is
    // not kept from the first reading.
    Banco().Executar(QStringLiteral("update UVE_PARAMETROS set VALOR = '2' where PARAMETRO = 'ZEQEPROT'"));
    EXPECT_TRUE(ConferenciaProcessoLigada());

    Banco().Executar(QStringLiteral("insert into PRO_ASSUNTOS (CODIGO_ASSUNTO, DESCRICAO) values (40, 'COBRANÇA')"));
    Banco().Executar(QStringLiteral("insert into PRO_CADASTRO (NUMERO_PROCESSO, ANO_PROCESSO, ASSUNTO) "
                                    "values ('0000000123', '2024', 40)"));
    Banco().Executar(QStringLiteral("insert into ZEQ_LINK_ASSUNTO (REF_TP_OCORRENCIA, REF_ASSUNTO) values (9001, 40)"));
    struct Caso
    {
        const char *numero;
        const char *ano;
        int tipo;
        TEstadoProcesso estado;
    };
    // Number 123 is padded to 0000000123 and found with year 2024, so the type decides: 9001 is
    // linked to subject 40 and gives Valido, 9003 is not and gives Invalido. Number 124 becomes
    // 0000000124, which has no row. An empty year gives SemConferencia.
    const Caso casos[] = {
        {"123", "2024", 9001, TEstadoProcesso::Valido},
        {"0000000123", "2024", 9001, TEstadoProcesso::Valido},
        {"123", "2024", 9003, TEstadoProcesso::Invalido},
        {"124", "2024", 9001, TEstadoProcesso::Inexistente},
        {"123", "", 9001, TEstadoProcesso::SemConferencia},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(ConferirProcesso(QString::fromLatin1(c.numero), QString::fromLatin1(c.ano), c.tipo), c.estado);
    }

    Ocorrencia({1, "KOCD", 101, 7, "2024-03-01", 0, 1, "123/2024"});
    Vincular("KOCD", 101);
    EXPECT_EQ(FLista.EstadoProcesso(), TEstadoProcesso::Valido);
    EXPECT_EQ(SepararProcesso(QStringLiteral("/")).Numero, QString());
    EXPECT_EQ(SepararProcesso(QStringLiteral("/")).Ano, QString());
}

// The tests above run once for each server that ServidoresDeTeste returns, so their expectations
// must hold on all of them.
INSTANTIATE_TEST_SUITE_P(Servidores, ListaOcorrencias, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
