/*
 * Runs the older person register, TCadastroPessoas, against every database server that
 * ServidoresDeTeste() lists. Each test starts from the same three persons, prepares parameters and
 * rows by SQL, opens the register, edits through its record dataset and saves. The outcome is then
 * read from three sides: the refusal message, the dataset's state and the rows that plain SQL
 * finds. Parameters have to be stored before Abrir, and Registro, Grade and the other helpers work
 * only after it. The global Info supplies the user and date of a save, so it is replaced for each
 * test and put back afterwards.
 */
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CadastroPessoas.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "PessoasDryxTeste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Both CPFs carry correct check digits, which the refusal tests depend on. For 52998224725 the
// last digit comes from the weighted sum 347: 347 mod 11 is 6, and 11 - 6 = 5. The same number
// ending in 6 is therefore invalid.
const QString cadpt_Cpf1 = QStringLiteral("52998224725");
const QString cadpt_Cpf2 = QStringLiteral("11144477735");
const QString cadpt_Cnpj = QStringLiteral("11222333000181");

// The older register's rules over a DRYX_PESSOAS of three persons.
class CadastroPessoas : public TesteBanco
{
protected:
    // The base class goes first because the statements below need its database.
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The whole of Info is copied before any field changes, so TearDown can restore it for the
        // tests that follow.
        FInfo = Info;
        // This number is looked for again in the USUARIO column of the burial request's memory.
        Info.Codigo_Usuario = 80;
        // A fixed day lets the test of a new person compare P028 with an exact date.
        Info.Data = QDate(2026, 12, 14);
        // The register opens on the whole list unless a test switches the
        // quick filter on; the program declares KOLT's FILTRAP as "S".
        DefinirParametroDryx(Banco(), QStringLiteral("KOLT"), QStringLiteral("FILTRAP"), QStringLiteral("N"));
        CriarPessoasDryx(Banco());
        // The apostrophes in the name and the RG are deliberate: a statement that joined them in
        // unescaped would break.
        InserirPessoaDryx(Banco(), 1, QStringLiteral("ANA D'ÁVILA"), QStringLiteral("001"), cadpt_Cpf1,
                          QStringLiteral("12'34"), QString(), QStringLiteral("1"));
        InserirPessoaDryx(Banco(), 2, QStringLiteral("BRUNO"), QStringLiteral("001"), cadpt_Cpf2, QStringLiteral("999"),
                          QString(), QStringLiteral("1"));
        // Type 002 is the legal person: it has a CNPJ and starts with neither CPF nor RG, so a
        // test that finds them there has set them itself.
        InserirPessoaDryx(Banco(), 3, QStringLiteral("COMÉRCIO LTDA"), QStringLiteral("002"), QString(), QString(),
                          cadpt_Cnpj, QStringLiteral("1"));
    }

    void TearDown() override
    {
        // The register goes while its database and this test's Info still exist; the base class
        // takes the database down last.
        Cad.reset();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // May be called again within a test: the new register is built before the old one is released.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Abrir()
    {
        Cad = std::make_unique<TCadastroPessoas>();
        ASSERT_TRUE(Cad->Ativar());
    }

    // The record being edited, as opposed to Grade, the list it is chosen from. Both dereference
    // Cad, so Abrir must have run.
    TConjuntoDados &Registro() { return *Cad->Dic().DataSet(); }
    TConjuntoDados &Grade() { return *Cad->Dic().GridDataSet(); }

    // Moves the list, not the record; Cad->Editar then opens the person the list stands on.
    void IrPara(int codigo) { ASSERT_TRUE(Grade().Localizar(QStringLiteral("P000"), codigo)); }

    // Edits a person and sets the fields.
    void Editar(int codigo, const QList<QPair<QString, QVariant>> &valores)
    {
        IrPara(codigo);
        Cad->Editar();
        for (const auto &[campo, valor] : valores)
            Registro().DefinirValor(campo, valor);
    }

    // Saves with the questions answered "Sim": the refusal's message, empty
    // when saved.
    QString Salvar(const TConfirmacoesPessoa &confirmadas = {})
    {
        // Only EKoltErro counts as a refusal. Any other exception passes through and fails the
        // test, so a database error is not mistaken for a rule. A question missing from
        // confirmadas counts as answered "Não".
        try {
            Cad->Salvar(confirmadas);
        } catch (const EKoltErro &erro) {
            return erro.Mensagem();
        }
        return QString();
    }

    // Edits a person, sets the fields and saves: true when saved.
    bool SalvarEdicao(int codigo, const QList<QPair<QString, QVariant>> &valores, const TConfirmacoesPessoa &confirmadas = {})
    {
        Editar(codigo, valores);
        // The message is kept in Recusa so that a test can check both the failure and its wording.
        Recusa = Salvar(confirmadas);
        return Recusa.isEmpty();
    }

    // Reads the questions the pending save would raise without saving. Call it between Editar and
    // Salvar, while the changed fields are still in the record.
    QStringList Perguntas() const
    {
        QStringList textos;
        for (const TPerguntaPessoa &pergunta : Cad->PerguntasDaGravacao())
            textos.append(pergunta.Texto);
        return textos;
    }

    // Trimming makes a blank-padded char column compare equal to the bare text.
    QString Texto(const QString &sql) { return Banco().Valor(sql).toString().trimmed(); }

    // The message of the last refused SalvarEdicao.
    QString Recusa;

    TInfo FInfo;
    // Stands in for the user: it records messages and questions, and answers the questions from a
    // queue that the test fills beforehand.
    TDialogosTeste Dialogos;
    std::unique_ptr<TCadastroPessoas> Cad;
};

TEST_P(CadastroPessoas, TabelaAntigaSoExisteQuandoCriada)
{
    // A new database has no older person table: the program keeps to the
    // shared person base (Info.UsaRojPessoa is this test negated).
    TBancoTeste novo(GetParam(), QStringLiteral("BancoNovo"));
    // The positive check shows that the lookup works, so the false one below means an absent table
    // in that alias and not a failed search.
    EXPECT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("DRYX_PESSOAS")));
    EXPECT_FALSE(ExisteTabela(QStringLiteral("BancoNovo"), QStringLiteral("DRYX_PESSOAS")));
}

TEST_P(CadastroPessoas, FiltroRapidoAbreVazioEFiltraPorDocumentoVinculado)
{
    // Replaces the "N" of SetUp, and must come before Abrir for the register to open with the
    // quick filter on.
    DefinirParametroDryx(Banco(), QStringLiteral("KOLT"), QStringLiteral("FILTRAP"), QStringLiteral("S"));
    Abrir();
    EXPECT_TRUE(Cad->Parametros.FiltroRapido);
    // Three persons exist, yet nothing is listed until a filter is given.
    EXPECT_TRUE(Cad->Vazio());

    struct Caso
    {
        const char *nome;
        TCampoFiltroRapido campo;
        QString texto;
        QList<int> codigos;
    };
    // The fourth text would match everybody if it were joined into the statement as it stands; as
    // a plain value it matches nobody. The last case shows that the full list comes back after an
    // empty result.
    const Caso casos[] = {
        {"RG com apóstrofo", TCampoFiltroRapido::RG, QStringLiteral("12'34"), {1}},
        {"CPF", TCampoFiltroRapido::CPF, cadpt_Cpf2, {2}},
        {"CNPJ", TCampoFiltroRapido::CNPJ, cadpt_Cnpj, {3}},
        {"texto que fecharia a sentença", TCampoFiltroRapido::CPF, QStringLiteral("1' or '1'='1"), {}},
        {"todos", TCampoFiltroRapido::Todos, QString(), {1, 2, 3}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Cad->FiltrarPorDocumento(c.campo, c.texto);
        QList<int> codigos;
        for (int linha = 0; linha < Grade().Quantidade(); ++linha) {
            Grade().IrPara(linha);
            codigos.append(Grade().Valor(QStringLiteral("P000")).toInt());
        }
        // Sorted because the order of the list is not under test, only which persons are in it.
        std::sort(codigos.begin(), codigos.end());
        EXPECT_EQ(codigos, c.codigos);
    }
    // The record sheet of a list filtered by a document gets its codes.
    Cad->FiltrarPorDocumento(TCampoFiltroRapido::RG, QStringLiteral("12'34"));
    EXPECT_EQ(Cad->FiltroFicha(), QStringLiteral("P000 in (1)"));

    // The RG filter had left only person 1, so finding only person 2 shows that this filter
    // replaces the previous one instead of narrowing it.
    Cad->FiltrarPorPessoa(2);
    ASSERT_EQ(Grade().Quantidade(), 1);
    EXPECT_EQ(Cad->Pessoa, 2);
    // A static call, so the name does not depend on the list, which now holds only person 2.
    EXPECT_EQ(TCadastroPessoas::NomeDaPessoa(1), QStringLiteral("ANA D'ÁVILA"));
}

TEST_P(CadastroPessoas, CpfDeOutraPessoaVoltaOAnteriorEMantemAEdicao)
{
    Abrir();
    // Person 2 holds this CPF. The refusal puts person 1's own number back in the field but leaves
    // the edit open for another try.
    EXPECT_FALSE(SalvarEdicao(1, {{QStringLiteral("P003"), cadpt_Cpf2}}));
    EXPECT_EQ(Recusa, QStringLiteral("Número de CPF já cadastrado com o Código :2"));
    EXPECT_EQ(Registro().Valor(QStringLiteral("P003")).toString(), cadpt_Cpf1);
    EXPECT_EQ(Registro().Estado(), TEstadoDados::Edicao);

    // Invalid check digits are refused before the duplicate search.
    Registro().DefinirValor(QStringLiteral("P003"), QStringLiteral("52998224726"));
    // Nobody holds this number, so only the check digits can refuse it. The edit is the one left
    // open by the first refusal.
    EXPECT_EQ(Salvar(), QStringLiteral("Número de CPF inválido."));
    // The logic tells nobody: the window shows the refusal.
    EXPECT_TRUE(Dialogos.mensagens.isEmpty());
    Cad->Cancelar();
    // Neither refused number reached the table.
    EXPECT_EQ(Texto(QStringLiteral("select P003 from DRYX_PESSOAS where P000 = 1")), cadpt_Cpf1);
}

TEST_P(CadastroPessoas, ReativacaoRecusadaComCpfDeOutraPessoaAtiva)
{
    // Person 1 becomes inactive with person 2's CPF. It is written by SQL because the register
    // itself refuses a duplicate CPF.
    Banco().Executar(QStringLiteral("update DRYX_PESSOAS set P027 = '0', P003 = '%1' where P000 = 1").arg(cadpt_Cpf2));
    Abrir();
    // Only P027 changes here, so the refusal comes from the reactivation and not from a new CPF.
    EXPECT_FALSE(SalvarEdicao(1, {{QStringLiteral("P027"), QStringLiteral("1")}}));
    EXPECT_EQ(Recusa, QStringLiteral("Já existe um registro ativo com o mesmo CPF."));
    EXPECT_EQ(Registro().Estado(), TEstadoDados::Edicao);
    Cad->Cancelar();

    // An inactive holder of the same CPF does not block.
    Banco().Executar(QStringLiteral("update DRYX_PESSOAS set P027 = '0' where P000 = 2"));
    // The row was changed behind the open register, which has to read it again before the next
    // edit.
    Cad->Dic().Refresh();
    EXPECT_TRUE(SalvarEdicao(1, {{QStringLiteral("P027"), QStringLiteral("1")}}));
    EXPECT_EQ(Texto(QStringLiteral("select P027 from DRYX_PESSOAS where P000 = 1")), QStringLiteral("1"));
}

// Giving a CPF to an inactive person may reactivate them, depending on REATVCPF: "0" does it
// unasked, "2" asks first, and "1" leaves the person inactive.
TEST_P(CadastroPessoas, NovoCpfReativaInativoConformeParametro)
{
    struct Caso
    {
        const char *nome;
        QString reatvcpf;
        bool sim;
        QString ativo;
        QStringList perguntas;
    };
    const QStringList reativar{QStringLiteral("Deseja reativar a Inscrição?")};
    // In the last case the confirmation is passed although nothing was asked, and the person stays
    // inactive: a confirmation alone does not reactivate.
    const Caso casos[] = {
        {"0 reativa sem perguntar", QStringLiteral("0"), false, QStringLiteral("1"), {}},
        {"2 pergunta, Sim", QStringLiteral("2"), true, QStringLiteral("1"), reativar},
        {"2 pergunta, Não", QStringLiteral("2"), false, QStringLiteral("0"), reativar},
        {"1 nada", QStringLiteral("1"), true, QStringLiteral("0"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears the value of the previous case, so that just one REATVCPF row is in force.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where PARAMETRO = 'REATVCPF'"));
        DefinirParametroDryx(Banco(), QStringLiteral("DRYX"), QStringLiteral("REATVCPF"), c.reatvcpf);
        // The previous case left person 2 with a CPF and perhaps active; each case needs an
        // inactive person without one.
        Banco().Executar(QStringLiteral("update DRYX_PESSOAS set P027 = '0', P003 = null where P000 = 2"));
        Abrir();
        Editar(2, {{QStringLiteral("P003"), QStringLiteral("12345678909")}});
        EXPECT_EQ(Perguntas(), c.perguntas);
        // Declining the reactivation is no refusal: the save succeeds in all four cases and only
        // P027 differs.
        EXPECT_EQ(Salvar(c.sim ? TConfirmacoesPessoa{TPerguntaGravacaoPessoa::Reativar} : TConfirmacoesPessoa{}),
                  QString());
        EXPECT_EQ(Texto(QStringLiteral("select P027 from DRYX_PESSOAS where P000 = 2")), c.ativo);
    }
}

TEST_P(CadastroPessoas, CodigoRepetidoNaInclusaoTomaOProximo)
{
    Abrir();
    // A null pointer means a new person without pre-registration data.
    Cad->Novo(nullptr);
    // The codes 1 to 3 are taken, so the register proposes 4.
    EXPECT_EQ(Registro().Valor(QStringLiteral("P000")).toInt(), 4);
    EXPECT_EQ(TextoDoCampo(Registro().Valor(QStringLiteral("P027"))), QStringLiteral("1"));
    EXPECT_EQ(Registro().Valor(QStringLiteral("P028")).toDate(), QDate(2026, 12, 14));
    Registro().DefinirValor(QStringLiteral("P001"), QStringLiteral("DÉBORA O'HARA"));
    Registro().DefinirValor(QStringLiteral("P002"), QStringLiteral("001"));
    // Another workstation saves a person under the same code meanwhile.
    InserirPessoaDryx(Banco(), 4, QStringLiteral("OUTRA"), QStringLiteral("001"), QString(), QString(), QString(),
                      QStringLiteral("1"));
    // The refusal also draws the next code. With 4 now taken, P000 becomes 5 and the insertion
    // stays open, so saving again is enough.
    EXPECT_EQ(Salvar(), QStringLiteral("Codigo Já Cadastrado, clique em Ok, para se obter Próximo Número"));
    EXPECT_EQ(Registro().Estado(), TEstadoDados::Insercao);
    EXPECT_EQ(Registro().Valor(QStringLiteral("P000")).toInt(), 5);

    // Called directly and not through the helper: a refusal here would escape as an exception and
    // fail the test.
    Cad->Salvar();
    EXPECT_EQ(Texto(QStringLiteral("select P001 from DRYX_PESSOAS where P000 = 5")), QStringLiteral("DÉBORA O'HARA"));
    // The search name loses the accent but keeps the apostrophe.
    EXPECT_EQ(Texto(QStringLiteral("select NOME_PESQUISA from DRYX_PESSOAS where P000 = 5")),
              QStringLiteral("DEBORA O'HARA"));
    // The list is narrowed to the new person.
    ASSERT_EQ(Grade().Quantidade(), 1);
    EXPECT_EQ(Grade().Valor(QStringLiteral("P000")).toInt(), 5);
    // The audit text ends in the code finally used, 5. The apostrophe is doubled because the name
    // stands inside an SQL literal.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from UVE_AUDITORIA where CHAVE_DO_ACESSO = 'DRYX_GERE_PESSO' and OCORRENCIA like '%Gravou a criação da nova "
                                   "Pessoa DÉBORA O''HARA | 5'")),
              QStringLiteral("1"));
}

TEST_P(CadastroPessoas, JuridicaComCpfPerguntaAntesDeLimpar)
{
    Abrir();
    // Kept in a variable because the same edit is made twice, first declined and then confirmed.
    const QList<QPair<QString, QVariant>> valores = {{QStringLiteral("P003"), cadpt_Cpf1},
                                                     {QStringLiteral("P004"), QStringLiteral("55")}};
    Editar(3, valores);
    EXPECT_EQ(Perguntas(), QStringList{QStringLiteral("O CPF e RG serão perdidos, já que não diz respeito a "
                                                      "pessoa jurídica. Deseja continuar?")});
    // Without the confirmation nothing is cleared: the save is refused and the typed CPF stays in
    // the record.
    EXPECT_EQ(Salvar(), QStringLiteral("CPF e RG mantidos"));
    EXPECT_EQ(Registro().Valor(QStringLiteral("P003")).toString(), cadpt_Cpf1);
    Cad->Cancelar();

    // Confirmed, the save goes through and both fields are stored as null, not as empty text.
    EXPECT_TRUE(SalvarEdicao(3, valores, {TPerguntaGravacaoPessoa::DescartarCPFeRG}));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from DRYX_PESSOAS where P000 = 3 and P003 is null and P004 is null")),
              QStringLiteral("1"));
}

TEST_P(CadastroPessoas, NomeAlteradoPerguntaENaoCancelaAEdicao)
{
    Abrir();
    Editar(2, {{QStringLiteral("P001"), QStringLiteral("BRUNO NOVO")}});
    // A fatal check, because the next line reads the first element.
    ASSERT_EQ(Perguntas().size(), 1);
    EXPECT_TRUE(Perguntas()[0].startsWith(QStringLiteral("Você alterou o nome da pessoa.")));
    EXPECT_EQ(Salvar(), QStringLiteral("Alteração do nome cancelada"));
    // Unlike the CPF refusals, declining the new name ends the edit, so the next one starts
    // without a call to Cancelar.
    EXPECT_EQ(Registro().Estado(), TEstadoDados::Navegacao);
    EXPECT_EQ(Texto(QStringLiteral("select P001 from DRYX_PESSOAS where P000 = 2")), QStringLiteral("BRUNO"));

    EXPECT_TRUE(SalvarEdicao(2, {{QStringLiteral("P001"), QStringLiteral("BRUNO NOVO")}},
                             {TPerguntaGravacaoPessoa::NomeAlterado}));
    // The engine keeps the change in the register's memory.
    EXPECT_EQ(Texto(QStringLiteral("select VALOR_ATUAL from DRYX_PESSOAS_M where CAMPO_CHAVE = 2 and CAMPO = 'P001'")),
              QStringLiteral("BRUNO NOVO"));
}

TEST_P(CadastroPessoas, FornecedorEPedidoDoCemiterioSeguemAGravacao)
{
    // Created before the register opens, since the save is expected to write a supplier row here.
    Banco().Executar(QStringLiteral("create table ZUBE_FORNECEDORES (F000 integer not null primary key, F001 timestamp, "
                                    "F003 char(1))"));
    Banco().Executar(QStringLiteral("create table DAV_SEPULTAMENTOS_M (CAMPO_CHAVE integer, CAMPO varchar(31), "
                                    "DATA timestamp, USUARIO integer, CONTEUDO_MODIFICADO varchar(255), "
                                    "VALOR_ATUAL varchar(255))"));
    // The stored requester differs from person 2's name in the register, so the memory row can
    // show which of the two was taken as the previous value.
    Banco().Executar(QStringLiteral("insert into DAV_SEPULTAMENTOS (ID_SEPULTAMENTO, ID_SOLICITANTE, SOLICITANTE) "
                                    "values (70, 2, 'BRUNO ANTIGO')"));
    // Belongs to person 1 under a shortened name. It must stay as it is, which shows that only the
    // saved person's requests are updated.
    Banco().Executar(QStringLiteral("insert into DAV_SEPULTAMENTOS (ID_SEPULTAMENTO, ID_SOLICITANTE, SOLICITANTE) "
                                    "values (71, 1, 'ANA')"));
    DefinirParametroDryx(Banco(), QStringLiteral("KOLT"), QStringLiteral("PERGFORN"), QStringLiteral("S"));
    Abrir();
    // The supplier row is asked after the person is written.
    Dialogos.respostas.enqueue(true);
    // The name question is confirmed in advance through the argument, while the supplier question
    // goes through the dialog and takes the queued answer.
    EXPECT_TRUE(SalvarEdicao(2, {{QStringLiteral("P001"), QStringLiteral("BRUNO D'OURO")},
                                 {QStringLiteral("P030"), QStringLiteral("S")}},
                             {TPerguntaGravacaoPessoa::NomeAlterado}));
    EXPECT_EQ(Dialogos.perguntas, QStringList{QStringLiteral("Deseja tornar esta pessoa um Fornecedor?")});
    EXPECT_EQ(Texto(QStringLiteral("select F003 from ZUBE_FORNECEDORES where F000 = 2")), QStringLiteral("S"));

    // The requester's name comes from this register, not from another one.
    EXPECT_EQ(Texto(QStringLiteral("select SOLICITANTE from DAV_SEPULTAMENTOS where ID_SEPULTAMENTO = 70")),
              QStringLiteral("BRUNO D'OURO"));
    EXPECT_EQ(Texto(QStringLiteral("select SOLICITANTE from DAV_SEPULTAMENTOS where ID_SEPULTAMENTO = 71")),
              QStringLiteral("ANA"));
    // The previous value is the request's own old text, not "BRUNO", the name the register held.
    EXPECT_EQ(Texto(QStringLiteral("select CONTEUDO_MODIFICADO from DAV_SEPULTAMENTOS_M where CAMPO_CHAVE = 70 "
                                   "and CAMPO = 'SOLICITANTE' and USUARIO = 80")),
              QStringLiteral("BRUNO ANTIGO"));

    // Unticking the flag follows into the supplier row without a question.
    Dialogos.perguntas.clear();
    // The name does not change this time, so no confirmation is needed. The list of questions was
    // emptied first, so that only this save is measured.
    EXPECT_TRUE(SalvarEdicao(2, {{QStringLiteral("P030"), QStringLiteral("N")}}));
    EXPECT_TRUE(Dialogos.perguntas.isEmpty());
    EXPECT_EQ(Texto(QStringLiteral("select F003 from ZUBE_FORNECEDORES where F000 = 2")), QStringLiteral("N"));
}

TEST_P(CadastroPessoas, CancelaSenhaApenasDaPessoaAtual)
{
    Banco().Executar(QStringLiteral("update DRYX_PESSOAS set SENHA = 'x'"));
    Abrir();
    IrPara(2);
    Cad->CancelarSenha();
    // The two counts work together: one password is cleared in the whole table, and it is person
    // 2's.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from DRYX_PESSOAS where SENHA is null")), QStringLiteral("1"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from DRYX_PESSOAS where P000 = 2 and SENHA is null")),
              QStringLiteral("1"));
}

TEST_P(CadastroPessoas, PreCadastroRecusaSemNomeEDocumentoJaCadastrado)
{
    // Makes person 2 inactive, so that a case below can show that an inactive holder still blocks
    // the document.
    Banco().Executar(QStringLiteral("update DRYX_PESSOAS set P027 = '0' where P000 = 2"));
    TPreCadastroPessoa pre;
    // Fills the person types and the field labels; the register itself is not opened in this test.
    pre.Carregar();
    ASSERT_EQ(pre.Tipos.size(), 2);
    EXPECT_EQ(pre.Tipos[0].Chave, QStringLiteral("001"));
    EXPECT_EQ(pre.RotuloNome, QStringLiteral("Nome"));
    EXPECT_EQ(pre.RotuloCNPJ, QStringLiteral("CNPJ"));

    using F = TPreCadastroPessoa::TFoco;
    // An empty mensagem means that the data is accepted; foco is the field to which the user is
    // sent back.
    struct Caso
    {
        const char *nome;
        QString obrigatorio;
        QString pessoa;
        QString documento;
        QString tipo;
        QString mensagem;
        F foco;
    };
    // In the last case "123" is no valid document, yet it passes because the document is not
    // required. The same kind of error is refused under "S".
    const Caso casos[] = {
        {"sem nome", QStringLiteral("S"), QString(), cadpt_Cpf1, QStringLiteral("001"),
         QStringLiteral("O Nome deve ser Preenchido."), F::Nome},
        {"sem documento", QStringLiteral("S"), QStringLiteral("X"), QString(), QStringLiteral("001"),
         QStringLiteral("O Número do Documento deve ser Preenchido."), F::Documento},
        {"dígitos errados", QStringLiteral("S"), QStringLiteral("X"), QStringLiteral("52998224726"), QStringLiteral("001"),
         QStringLiteral("Número do Documento Inválido !!!"), F::Documento},
        {"CPF de pessoa inativa", QStringLiteral("S"), QStringLiteral("X"), cadpt_Cpf2, QStringLiteral("001"),
         QStringLiteral("Número de CPF já Cadastrado Para \"BRUNO\", com o Código \"2\""), F::Documento},
        {"CNPJ cadastrado", QStringLiteral("S"), QStringLiteral("X"), cadpt_Cnpj, QStringLiteral("002"),
         QStringLiteral("Número de CNPJ já Cadastrado Para \"COMÉRCIO LTDA\", com o Código \"3\""), F::Documento},
        {"CPF livre", QStringLiteral("S"), QStringLiteral("X"), QStringLiteral("12345678909"), QStringLiteral("001"),
         QString(), F::Nenhum},
        {"documento não exigido", QStringLiteral("N"), QStringLiteral("X"), QStringLiteral("123"), QStringLiteral("001"),
         QString(), F::Nenhum},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        pre.DocObrigatorio = c.obrigatorio;
        // Reset for each case because Verificar returns the field through this argument; a value
        // left from the previous case could hide a missing one.
        F foco = F::Nenhum;
        EXPECT_EQ(pre.Verificar(c.pessoa, c.documento, c.tipo, foco), c.mensagem);
        EXPECT_EQ(foco, c.foco);
    }
}

TEST_P(CadastroPessoas, NovoComPreCadastroDeJuridica)
{
    Abrir();
    // The third value marks a legal person, which makes Novo choose type 002 and put the document
    // in P005, the CNPJ field.
    const TDadosPreCadastro pre{QStringLiteral("NOVA S/A"), QStringLiteral("11444777000161"), true};
    Cad->Novo(&pre);
    EXPECT_EQ(TextoDoCampo(Registro().Valor(QStringLiteral("P002"))), QStringLiteral("002"));
    EXPECT_EQ(TextoDoCampo(Registro().Valor(QStringLiteral("P005"))), QStringLiteral("11444777000161"));
    Cad->Salvar();
    EXPECT_EQ(Texto(QStringLiteral("select P001 from DRYX_PESSOAS where P005 = '11444777000161'")),
              QStringLiteral("NOVA S/A"));
}

} // namespace

// Runs each test above once per server, with the server as GetParam() and NomeServidorTeste
// supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, CadastroPessoas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
