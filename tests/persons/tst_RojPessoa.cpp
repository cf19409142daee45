/*
 * Exercises natural, legal and special persons against each configured database server. A case
 * builds a person with id -1 or through NovaFisica, sets its fields, calls validate or Save, and
 * then compares stored rows read by plain SQL or the values of a reloaded object. Both calls
 * answer with a message, and an empty one means success. Edits go through an object loaded by id,
 * since change memory and the clash between two users depend on what was loaded. Several counts
 * have no filter by person, so they need the person tables empty when a case begins.
 */
#include "PessoasTeste.h"

#include "Banco.h"
#include "CheckDoc.h"
#include "BancoSQL.h"
#include "FuncoesDB.h"
#include "PessoasComum.h"
#include "RojPessoaEspecial.h"
#include "RojPessoaFisica.h"
#include "RojPessoaJuridica.h"

#include <QDate>

#include <functional>

// Adds no members. GoogleTest groups and instantiates cases by fixture class, so this distinct
// type is what ties the cases below to the instantiation at the end.
class TestePessoa : public TTestePessoas
{
};

// New persons: the natural and legal take the id of their detail row,
// drawn once from ROJ_PESSOA_G01; the special one its own id with its name
// history, addresses and code.
TEST_P(TestePessoa, NovaPessoaTomaSeuIdUmaVez)
{
    // Reading the generator with step 1 consumes a value. If this returns 41, the natural person
    // must get 42, the legal one 43 and the closing read 44; a save that drew twice would shift
    // each later number.
    const qint64 antes = getGeneratorValor(QStringLiteral("ROJ_PESSOA_G01"), 1);
    auto fisica = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, true);
    ASSERT_EQ(fisica->validate(), QString());
    ASSERT_EQ(fisica->Save(), QString());
    EXPECT_EQ(fisica->IDPessoa(), antes + 1);
    // Contar reads a single number here, not a count: the person row must point to a detail row
    // that bears the person's own id.
    EXPECT_EQ(Contar(QStringLiteral("select ID_PESSOA_FISICA from ROJ_PESSOA where ID_PESSOA = %1").arg(antes + 1)),
              antes + 1);
    TConsulta auditoria(AliasPadrao);
    auditoria.Preparar(QStringLiteral("select count(*) from UVE_AUDITORIA where CHAVE_DO_ACESSO = 'KOLT_GERE_PESSO'"
                                      " and OCORRENCIA = :TEXTO"));
    // The audit text is bound and compared whole, including its two spaces after the first word,
    // so any rewording of the message turns the count into 0.
    auditoria.Vincular(QStringLiteral("TEXTO"), QStringLiteral("Inseriu  o Cadastro da Pessoa Nº %1").arg(antes + 1));
    EXPECT_EQ(auditoria.ValorUnico().toInt(), 1);
    // The first name is itself a history entry, so a person that was never renamed already has one
    // row.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_HISTORICO where ID_PESSOA = %1").arg(antes + 1)), 1);
    // A new person's address carries no memory.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_MEM")), 0);
    // One row carries both flags: an address that serves as principal and as delivery is stored
    // once, not once per role.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ENDERECO where ID_PESSOA = %1 and PRINCIPAL = 1 and ENTREGA = 1")
                         .arg(antes + 1)),
              1);

    // The id -1 stands for a person not stored yet; Save replaces it with the drawn id, which
    // IDPessoa then returns.
    TRojPessoaJuridica juridica(-1);
    juridica.SetNomeRazao(QStringLiteral("LOJA DO CENTRO LTDA"));
    juridica.SetCNPJ(CnpjA);
    // Both address roles are emptied, which leaves only the person row and its detail row to this
    // part of the case.
    juridica.SetEnderecoPrincipal(nullptr);
    juridica.SetEnderecoEntrega(nullptr);
    ASSERT_EQ(juridica.Save(), QString());
    EXPECT_EQ(juridica.IDPessoa(), antes + 2);
    EXPECT_EQ(Contar(QStringLiteral("select ID_PESSOA_JURIDICA from ROJ_PESSOA where ID_PESSOA = %1").arg(antes + 2)),
              antes + 2);
    EXPECT_EQ(getGeneratorValor(QStringLiteral("ROJ_PESSOA_G01"), 1), antes + 3);

    TRojPessoaEspecial especial(-1);
    especial.SetNomeRazao(QStringLiteral("ESPÓLIO DE JOÃO"));
    // No special code is stored at this point, so the generated code is "0", the value read back
    // from CD_ESPECIAL below.
    especial.SetCdEspecial(TRojPessoaEspecial::gerarCdEspecial());
    PreencherEndereco(*especial.EnderecoPrincipal(), QStringLiteral("DAS PEDRAS"));
    especial.EnderecoPrincipal()->SetEntrega(1);
    // The same object fills both roles. Its delivery flag is set beforehand, and the save must
    // write it once, which the address count of 1 at the end confirms.
    especial.SetEnderecoEntrega(especial.EnderecoPrincipal());
    ASSERT_EQ(especial.validate(), QString());
    ASSERT_EQ(especial.Save(), QString());
    const int id = especial.IDPessoa();
    // Only "greater than" is asserted. The value antes + 3 was consumed by the test's own read,
    // and how many draws lie between it and this id is left open.
    EXPECT_GT(id, antes + 3);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CD_ESPECIAL from ROJ_PESSOA where ID_PESSOA = %1").arg(id)).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_HISTORICO where ID_PESSOA = %1").arg(id)), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ENDERECO where ID_PESSOA = %1").arg(id)), 1);
}

// The suite's person view shows the document of a person saved through the
// model, read where the model keeps it: a natural person's CPF and a legal
// one's CNPJ in their masks, a special person's code; a changed CPF shows
// at once.
TEST_P(TestePessoa, DocumentoNaVisaoDasPessoas)
{
    // Each call runs the query again, so the value comes from the database as it stands at that
    // moment and not from a person object in memory.
    const auto documento = [this](int id) {
        return Banco()
            .Valor(QStringLiteral("select DOCUMENTO_FORMATADO from ROJ_PESSOA_VIEW where ID_PESSOA = %1").arg(id))
            .toString();
    };
    auto fisica = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, true);
    ASSERT_EQ(fisica->Save(), QString());
    // The eleven stored digits are grouped 3-3-3-2: 52998224725 must come out as 529.982.247-25.
    EXPECT_EQ(documento(fisica->IDPessoa()), QStringLiteral("529.982.247-25"));

    TRojPessoaJuridica juridica(-1);
    juridica.SetNomeRazao(QStringLiteral("LOJA DO CENTRO LTDA"));
    juridica.SetCNPJ(CnpjA);
    juridica.SetEnderecoPrincipal(nullptr);
    juridica.SetEnderecoEntrega(nullptr);
    ASSERT_EQ(juridica.Save(), QString());
    EXPECT_EQ(documento(juridica.IDPessoa()), QStringLiteral("11.222.333/0001-81"));

    TRojPessoaEspecial especial(-1);
    especial.SetNomeRazao(QStringLiteral("ESPÓLIO DE JOÃO"));
    // A code that already holds a letter and a dash shows that the view passes special codes
    // through without a mask.
    especial.SetCdEspecial(QStringLiteral("E-77"));
    especial.SetEnderecoPrincipal(nullptr);
    especial.SetEnderecoEntrega(nullptr);
    ASSERT_EQ(especial.Save(), QString());
    EXPECT_EQ(documento(especial.IDPessoa()), QStringLiteral("E-77"));

    // The CPF is changed through a second object. The first one still holds the old number and
    // only lends its id to the query, so the new mask can come only from the stored row.
    TRojPessoaFisica mudada(fisica->IDPessoa());
    mudada.SetCPF(CpfB);
    ASSERT_EQ(mudada.Save(), QString());
    EXPECT_EQ(documento(fisica->IDPessoa()), QStringLiteral("111.444.777-35"));
}

// Takes one person who is never saved through the refusals of a CPF: held by somebody else, wrong
// in its digits, and impossible to check. The person can be reused because validate stores
// nothing.
TEST_P(TestePessoa, CpfDuplicadoInvalidoOuSemProcedure)
{
    auto primeira = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, false);
    ASSERT_EQ(primeira->Save(), QString());

    auto segunda = NovaFisica(QStringLiteral("JOANA"), CpfA, false);
    // The message names the holder of the number by code and name, so the expected text is built
    // from the id that the first save drew.
    EXPECT_EQ(segunda->validate(), QStringLiteral("Número de CPF já cadastrado no Registro \r\nCódigo: %1\r\n"
                                                  "Nome / Razão Social: MARIA DA SILVA")
                                       .arg(primeira->IDPessoa()));

    // Editing the person itself finds no duplicate.
    TRojPessoaFisica mesma(primeira->IDPessoa());
    // With both address roles empty, the empty message below depends on the person's own fields
    // alone.
    mesma.SetEnderecoPrincipal(nullptr);
    mesma.SetEnderecoEntrega(nullptr);
    EXPECT_EQ(mesma.validate(), QString());
    EXPECT_EQ(TRojPessoaFisica::GetIdPessoa(CpfA), primeira->IDPessoa());

    // The base 529982247 calls for check digits 25: the weighted sums are 295 and 347, and ten
    // times each leaves 2 and 5 modulo 11. Ending in 24, the number fails on its last digit only.
    segunda->SetCPF(QStringLiteral("52998224724"));
    EXPECT_EQ(segunda->validate(), QStringLiteral("CPF inválido"));
    // Eleven equal digits satisfy the check-digit arithmetic, since the sums 54 and 65 both lead
    // to 1. The refusal therefore needs a rule of its own for repeated digits, and a check reduced
    // to the modulo would let this number through.
    segunda->SetCPF(QStringLiteral("11111111111"));
    EXPECT_EQ(segunda->validate(), QStringLiteral("CPF inválido"));

    // The routine is dropped last because the checks above need it. PostgreSQL names the function
    // by its argument type, while the other server drops a procedure by name alone.
    Banco().Executar(Postgres() ? QStringLiteral("drop function roj_valida_cpf(text)")
                                : QStringLiteral("drop procedure ROJ_VALIDA_CPF"));
    // CpfB is well formed and belongs to nobody, so the missing routine is the one ground left for
    // a refusal. It must be reported by name and not taken for an invalid CPF.
    segunda->SetCPF(CpfB);
    EXPECT_EQ(segunda->validate(), QStringLiteral("Procedure ROJ_VALIDA_CPF não Existe!"));
}

// The flag of CNPJExiste chooses the range of the search: false leaves out the loaded person, as
// an edit needs, and true includes it. An empty answer means that nobody was found.
TEST_P(TestePessoa, CnpjProcuraTodosOuOutros)
{
    TRojPessoaJuridica juridica(-1);
    juridica.SetNomeRazao(QStringLiteral("LOJA DO CENTRO LTDA"));
    juridica.SetCNPJ(CnpjA);
    juridica.SetEnderecoPrincipal(nullptr);
    juridica.SetEnderecoEntrega(nullptr);
    ASSERT_EQ(juridica.Save(), QString());
    TRojPessoaJuridica carregada(juridica.IDPessoa());
    EXPECT_EQ(carregada.CNPJExiste(CnpjA, false), QString());
    // Only the start of the answer is compared, which is enough to show that the person found is
    // the loaded one.
    EXPECT_TRUE(carregada.CNPJExiste(CnpjA, true).startsWith(QStringLiteral("Código: %1").arg(juridica.IDPessoa())));
    // The base 112223330001 calls for check digits 81, so a number that ends in 82 is refused.
    EXPECT_FALSE(carregada.CNPJValido(QStringLiteral("11222333000182")));
}

// A CNPJ whose base holds letters is accepted by the register's check and
// kept whole, shown in its mask and found by itself; one check digit off
// it is refused, as an all-digit one is.
TEST_P(TestePessoa, CnpjComLetras)
{
    // A letter counts as its character code less 48, so A is 17. Under the usual weights the
    // twelve base places sum to 459, which leaves 8 modulo 11 and gives 11 - 8 = 3; the second
    // sum, 424, leaves 6 and gives 5.
    const QString cnpj = QStringLiteral("12ABC34501DE35");
    TRojPessoaJuridica juridica(-1);
    juridica.SetNomeRazao(QStringLiteral("EMPRESA DE 2026 LTDA"));
    juridica.SetCNPJ(cnpj);
    juridica.SetEnderecoPrincipal(nullptr);
    juridica.SetEnderecoEntrega(nullptr);
    ASSERT_EQ(juridica.Save(), QString());
    // The raw column is read through the join, so this compares what was stored, without a mask
    // and with its letters in place.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CNPJ from ROJ_PESSOA_JURIDICA J join ROJ_PESSOA P on "
                                           "P.ID_PESSOA_JURIDICA = J.ID_PESSOA_JURIDICA where P.ID_PESSOA = %1")
                                .arg(juridica.IDPessoa()))
                  .toString(),
              cnpj);
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select DOCUMENTO_FORMATADO from ROJ_PESSOA_VIEW where ID_PESSOA = %1")
                             .arg(juridica.IDPessoa()))
                  .toString(),
              QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(TRojPessoaJuridica::GetIdPessoa(cnpj), juridica.IDPessoa());

    TRojPessoaJuridica carregada(juridica.IDPessoa());
    EXPECT_EQ(carregada.CNPJ(), cnpj);
    // Each number comes bare and in its mask, so the check must drop punctuation before it counts
    // places.
    for (const char *valido : {"12ABC34501DE35", "12.ABC.345/01DE-35", "11222333000181", "11.222.333/0001-81"})
        EXPECT_TRUE(carregada.CNPJValido(QString::fromLatin1(valido))) << valido;
    // The first and third entries end in a wrong check digit. The other two have a letter in a
    // check place, where only a digit may stand, although letters are welcome in the base.
    for (const char *invalido : {"12ABC34501DE36", "12ABC34501DE3F", "11222333000182", "AAAAAAAAAAAAAA"})
        EXPECT_FALSE(carregada.CNPJValido(QString::fromLatin1(invalido))) << invalido;
}

// A CNPJ with letters is one number in any case: the check and the
// database's routine take it as its capitals, and the register stores the
// capitals and finds it by any case.
TEST_P(TestePessoa, CnpjEmQualquerCaixa)
{
    struct Caso
    {
        const char *Texto;
        bool Valido;
    };
    // The masked entry holds the same fourteen characters as the others, grouped 2-3-3-4-2. The
    // last two are refused for a wrong second check digit and for a letter in a check place, so
    // folding the case must not loosen either rule.
    for (const Caso &c : {Caso{"1OB5MIVBNY3Y80", true}, Caso{"1ob5mivbny3y80", true}, Caso{"1Ob5MiVbNy3Y80", true},
                          Caso{"1o.b5m.ivb/ny3y-80", true}, Caso{"1ob5mivbny3y81", false},
                          Caso{"1ob5mivbny3yA0", false}}) {
        SCOPED_TRACE(c.Texto);
        const QString texto = QString::fromLatin1(c.Texto);
        EXPECT_EQ(TCheckDoc::CNPJValido(texto), c.Valido);
        // The rule exists twice, in the program and in the database. Both get the same raw text
        // and must agree; if one stopped folding letters to capitals, the two would differ on the
        // lower-case entries.
        EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select VALIDO from ROJ_VALIDA_CNPJ(:CNPJ)"),
                                {{QStringLiteral("CNPJ"), texto}})
                      .toInt(),
                  c.Valido ? 1 : 0);
    }
    TRojPessoaJuridica juridica(-1);
    juridica.SetNomeRazao(QStringLiteral("EMPRESA MINUSCULA LTDA"));
    juridica.SetCNPJ(QStringLiteral("1ob5mivbny3y80"));
    juridica.SetEnderecoPrincipal(nullptr);
    juridica.SetEnderecoEntrega(nullptr);
    ASSERT_EQ(juridica.Save(), QString());
    // The query goes by the id of the detail row. Trimming removes any padding the column adds, so
    // that the comparison is about the letters and their case.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CNPJ from ROJ_PESSOA_JURIDICA where ID_PESSOA_JURIDICA = %1")
                                .arg(juridica.IDPessoaJuridica()))
                  .toString()
                  .trimmed(),
              QStringLiteral("1OB5MIVBNY3Y80"));
    // This spelling differs both from the text that was typed and from the capitals that are
    // stored, so it is found only if the look-up folds its argument.
    EXPECT_EQ(TRojPessoaJuridica::GetIdPessoa(QStringLiteral("1Ob5mivbny3y80")), juridica.IDPessoa());
    TRojPessoaJuridica carregada(juridica.IDPessoa());
    EXPECT_TRUE(carregada.CNPJExiste(QStringLiteral("1ob5MIVBNY3Y80"), true)
                    .startsWith(QStringLiteral("Código: %1").arg(juridica.IDPessoa())));
}

// One item per case, on an otherwise valid person.
TEST_P(TestePessoa, ItensDaValidacao)
{
    // The flag juridica says which of the two functions is filled. The other stays empty, and
    // calling an empty std::function throws, so flag and function must agree in each row. An empty
    // esperado means that the person is valid.
    struct TCaso
    {
        const char *nome;
        bool juridica;
        std::function<void(TRojPessoaFisica &)> fisica;
        std::function<void(TRojPessoaJuridica &)> empresa;
        QString esperado;
    };
    // Limits come in pairs, one value on each side: a telephone of 7 and of 8 characters, an RG of
    // 16 and of 15, an IE of 21 and of 20. The future birth date lies two days ahead, so it is
    // still in the future if midnight passes between building this table and the check.
    const TCaso casos[] = {
        {"telefone curto", false, [](TRojPessoaFisica &p) { p.SetFone1(QStringLiteral("1234567")); }, {},
         QStringLiteral("Telefone 1 deve ter no mínimo 8 caracteres")},
        {"telefone de oito", false, [](TRojPessoaFisica &p) { p.SetFone1(QStringLiteral("12345678")); }, {}, QString()},
        {"mesmo e-mail", false,
         [](TRojPessoaFisica &p) {
             // Both fields get the same well-formed address, so the rule that they must differ is
             // the only one broken.
             p.SetEmail(QStringLiteral("a@b.com.br"));
             p.SetEmailAlternativo(QStringLiteral("a@b.com.br"));
         },
         {}, QStringLiteral("E-mail Alternativo deve ser diferente do E-mail padrão")},
        {"alternativo sem arroba", false, [](TRojPessoaFisica &p) { p.SetEmailAlternativo(QStringLiteral("ab.com")); },
         {}, QStringLiteral("E-mail Alternativo inválido")},
        {"baixa sem data", false, [](TRojPessoaFisica &p) { p.SetNrRegistroBaixa(QStringLiteral("12/2024")); }, {},
         QStringLiteral("Informe a Data e o Nº do Documento para baixar um registro")},
        {"baixa sem número", false, [](TRojPessoaFisica &p) { p.SetDTBaixa(QDate(2024, 1, 2)); }, {},
         QStringLiteral("Informe a Data e o Nº do Documento para baixar um registro")},
        {"sexo 2", false, [](TRojPessoaFisica &p) { p.SetIDTPSexo(2); }, {}, QStringLiteral("Sexo inválido")},
        {"estado civil 6", false, [](TRojPessoaFisica &p) { p.SetIDTPEstadoCivil(6); }, {},
         QStringLiteral("Estado Civil inválido")},
        {"estado civil nenhum", false, [](TRojPessoaFisica &p) { p.SetIDTPEstadoCivil(-1); }, {}, QString()},
        {"nascido hoje", false, [](TRojPessoaFisica &p) { p.SetDTNascimento(QDate::currentDate()); }, {}, QString()},
        {"nascido amanhã", false, [](TRojPessoaFisica &p) { p.SetDTNascimento(QDate::currentDate().addDays(2)); }, {},
         QStringLiteral("Data de Nascimento deve ser menor ou igual a data atual")},
        {"RG de 16", false, [](TRojPessoaFisica &p) { p.SetRGNumero(QString(16, u'9')); }, {},
         QStringLiteral("Numero do RG pode conter no máximo 15 caracteres")},
        {"RG de 15", false, [](TRojPessoaFisica &p) { p.SetRGNumero(QString(15, u'9')); }, {}, QString()},
        {"IE de 21", true, {}, [](TRojPessoaJuridica &p) { p.SetIE(QString(21, u'1')); },
         QStringLiteral("Incrição Estadual não deve conter mais que 20 caracters")},
        {"IE de 20", true, {}, [](TRojPessoaJuridica &p) { p.SetIE(QString(20, u'1')); }, QString()},
        {"nome curto e CNPJ vazio", true, {},
         [](TRojPessoaJuridica &p) {
             // Breaking two rules at once shows how messages are joined: in the order name then
             // CNPJ, parted by a comma, a space and a carriage return.
             p.SetNomeRazao(QStringLiteral("AB"));
             p.SetCNPJ(QString());
         },
         QStringLiteral("Nome / Razão Social deve ter no mínimo 3 caracteres, \rCNPJ não preenchido")},
    };
    // Nothing is saved in this loop, so CpfA and CnpjA can serve case after case without being
    // reported as duplicates.
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.juridica) {
            TRojPessoaJuridica pessoa(-1);
            pessoa.SetNomeRazao(QStringLiteral("LOJA DO CENTRO LTDA"));
            pessoa.SetCNPJ(CnpjA);
            pessoa.SetEnderecoPrincipal(nullptr);
            pessoa.SetEnderecoEntrega(nullptr);
            // The change runs after the valid values are set, so it can override them, as the last
            // case does with the name and the CNPJ.
            caso.empresa(pessoa);
            EXPECT_EQ(pessoa.validate(), caso.esperado);
        } else {
            auto pessoa = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, false);
            caso.fisica(*pessoa);
            EXPECT_EQ(pessoa->validate(), caso.esperado);
        }
    }
}

// The value -1 means "none chosen" for sex and marital status. It must reach the table as null,
// not as -1.
TEST_P(TestePessoa, EstadoCivilESexoNenhumGravamNulo)
{
    auto pessoa = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, false);
    pessoa->SetIDTPSexo(-1);
    pessoa->SetIDTPEstadoCivil(-1);
    ASSERT_EQ(pessoa->Save(), QString());
    // The birth date belongs to the same query: it was never set here and must also be null, not
    // some default day.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_FISICA where ID_TP_SEXO is null"
                                    " and ID_TP_ESTADO_CIVIL is null and DT_NASCIMENTO is null")),
              1);
}

// Change memory and name history follow real differences. A save without changes adds nothing to
// either, while a new name adds one memory row and one history row.
TEST_P(TestePessoa, MemoriaDeRenomearEDeSalvarSemMudanca)
{
    auto nova = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, true);
    ASSERT_EQ(nova->Save(), QString());
    const int id = nova->IDPessoa();

    // Loaded and saved at once. The single history row counted below is the one written when the
    // person was created.
    TRojPessoaFisica igual(id);
    ASSERT_EQ(igual.Save(), QString());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_MEM")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_HISTORICO")), 1);

    TRojPessoaFisica renomeada(id);
    renomeada.SetNomeRazao(QStringLiteral("MARIA DA SILVA SOUZA"));
    ASSERT_EQ(renomeada.Save(), QString());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_MEM")), 1);
    // Joining the columns lets one comparison cover the field label, the old value and the new
    // one. A null in any of them would make the whole text null, so all three must be filled.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DS_CAMPO || '|' || VALOR_ANTERIOR || '|' || VALOR_ATUAL"
                                           " from ROJ_PESSOA_MEM"))
                  .toString(),
              QStringLiteral("Nome / Razão Social|MARIA DA SILVA|MARIA DA SILVA SOUZA"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_HISTORICO where ID_PESSOA = %1").arg(id)), 2);
    // One save, one moment for its rows.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_MEM M join ROJ_PESSOA_HISTORICO H"
                                    " on H.DT_ALTERACAO = M.DT_HR_ALTERACAO and H.NOME = 'MARIA DA SILVA SOUZA'")),
              1);
}

// A person of type 0 without a detail row becomes a natural person when saved through this class.
// The type turns from 0 to 2, the detail row takes the existing id 500 and not a newly drawn one,
// and the special code is cleared.
TEST_P(TestePessoa, MigracaoSalvaComoFisica)
{
    // The row is written directly in SQL, which gives it type 0, a special code and no detail row
    // from the start.
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, CD_ESPECIAL)"
                                    " values (500, 0, 'JOSÉ ANTIGO', 'X1')"));
    TRojPessoaFisica pessoa(500);
    EXPECT_TRUE(pessoa.isPessoaMigracao());
    pessoa.SetEnderecoPrincipal(nullptr);
    pessoa.SetEnderecoEntrega(nullptr);
    pessoa.SetCPF(CpfA);
    pessoa.SetPai(QStringLiteral("JOÃO"));
    ASSERT_EQ(pessoa.Save(), QString());

    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_FISICA where ID_PESSOA_FISICA = 500")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA where ID_PESSOA = 500 and ID_PESSOA_FISICA = 500"
                                    " and ID_TP_ENTIDADE = 2 and CD_ESPECIAL is null")),
              1);
    TConsulta memoria(AliasPadrao);
    // Ordering by the row's own id gives the order of writing, which the list below fixes as type,
    // CPF and father's name. Clearing the code X1 leaves no row among them.
    memoria.Preparar(QStringLiteral("select DS_CAMPO, VALOR_ANTERIOR, VALOR_ATUAL from ROJ_PESSOA_MEM"
                                    " where ID_PESSOA = 500 order by ID_PESSOA_MEM"));
    memoria.Executar();
    QStringList linhas;
    while (memoria.Proximo())
        linhas << PessoasTexto(memoria.Valor(0)) + u'|' + PessoasTexto(memoria.Valor(1)) + u'|' +
                      PessoasTexto(memoria.Valor(2));
    // Two bars in a row mean that the old value was empty. The entity type is recorded by its
    // description, not by the numbers 0 and 2.
    EXPECT_EQ(linhas, QStringList({QStringLiteral("Tipo de Entidade|Migração|Pessoa Física"),
                                   QStringLiteral("CPF||") + CpfA, QStringLiteral("Nome do Pai||JOÃO")}));
}

// Clearing a text field stores null rather than an empty string, both in the detail row and as the
// new value in the change memory.
TEST_P(TestePessoa, FantasiaApagadaGravaNulo)
{
    TRojPessoaJuridica nova(-1);
    nova.SetNomeRazao(QStringLiteral("LOJA DO CENTRO LTDA"));
    nova.SetCNPJ(CnpjA);
    nova.SetFantasia(QStringLiteral("LOJINHA"));
    nova.SetEnderecoPrincipal(nullptr);
    nova.SetEnderecoEntrega(nullptr);
    ASSERT_EQ(nova.Save(), QString());

    TRojPessoaJuridica pessoa(nova.IDPessoa());
    EXPECT_EQ(pessoa.Fantasia(), QStringLiteral("LOJINHA"));
    pessoa.SetFantasia(QString());
    ASSERT_EQ(pessoa.Save(), QString());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_JURIDICA where FANTASIA is null")), 1);
    // Concatenating a null would make the whole result null, so coalesce turns it into a dash. An
    // empty string would end the text at the last bar instead, and the comparison would tell the
    // two apart.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DS_CAMPO || '|' || VALOR_ANTERIOR || '|' || coalesce(VALOR_ATUAL, '-')"
                                           " from ROJ_PESSOA_MEM"))
                  .toString(),
              QStringLiteral("Nome Fantasia|LOJINHA|-"));
}

// A new code is one above the highest numeric code in use, or "0" when there is none. The inserts
// between the calls show which stored codes take part.
TEST_P(TestePessoa, CodigosEspeciais)
{
    EXPECT_EQ(TRojPessoaEspecial::gerarCdEspecial(), QStringLiteral("0"));
    // The code A3 is not a number and is passed over, so the next call still gives "0" and not 4.
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, CD_ESPECIAL)"
                                    " values (1, 3, 'UM', 'A3')"));
    EXPECT_EQ(TRojPessoaEspecial::gerarCdEspecial(), QStringLiteral("0"));
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, CD_ESPECIAL)"
                                    " values (2, 3, 'DOIS', '7')"));
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, CD_ESPECIAL)"
                                    " values (3, 3, 'TRES', '12')"));
    // The spaces around 15 must not hide it. With 7, 12 and 15 stored the result is 16, which also
    // shows a comparison by value: as text, 7 would be the highest.
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, CD_ESPECIAL)"
                                    " values (4, 3, 'QUATRO', ' 15 ')"));
    EXPECT_EQ(TRojPessoaEspecial::gerarCdEspecial(), QStringLiteral("16"));

    // A taxpayer already is one: the look-up by code passes it over.
    Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA) values (2)"));
    EXPECT_EQ(TRojPessoaEspecial::GetIdPessoa(QStringLiteral("7")), -1);
    EXPECT_EQ(TRojPessoaEspecial::GetIdPessoa(QStringLiteral("12")), 3);

    // The new person asks for the code held by person 3. The validation refuses it and names the
    // holder by code and name.
    TRojPessoaEspecial repetida(-1);
    repetida.SetNomeRazao(QStringLiteral("OUTRA"));
    repetida.SetCdEspecial(QStringLiteral("12"));
    repetida.SetEnderecoPrincipal(nullptr);
    repetida.SetEnderecoEntrega(nullptr);
    EXPECT_EQ(repetida.validate(), QStringLiteral("Código Especial já cadastrado para a pessoa: \rCódigo: 3\r\n"
                                                  "Nome / Razão Social: TRES"));

    // Person 3 is loaded with code 12 and saved with 99. That is the single field changed, so the
    // query below finds exactly one memory row for it.
    TRojPessoaEspecial mudada(3);
    mudada.SetEnderecoPrincipal(nullptr);
    mudada.SetEnderecoEntrega(nullptr);
    mudada.SetCdEspecial(QStringLiteral("99"));
    ASSERT_EQ(mudada.Save(), QString());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DS_CAMPO || '|' || VALOR_ANTERIOR || '|' || VALOR_ATUAL"
                                           " from ROJ_PESSOA_MEM where ID_PESSOA = 3"))
                  .toString(),
              QStringLiteral("Código Especial|12|99"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CD_ESPECIAL from ROJ_PESSOA where ID_PESSOA = 3")).toString(),
              QStringLiteral("99"));
}

// A save is one unit: a refused memory row of the detail leaves the
// person, its detail and its address as they were.
TEST_P(TestePessoa, FalhaNaMemoriaDesfazTudo)
{
    // Person 500 is of type 0 with an address in place, so the save will try to change the person,
    // create a detail row and update the address, and each table has an earlier state to compare
    // with.
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO)"
                                    " values (500, 0, 'JOSÉ ANTIGO')"));
    Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA,"
                                    " DS_LOGRADOURO, NR_ENDERECO, BAIRRO, CEP, ID_TP_LOGRADOURO, ID_MUNICIPIO)"
                                    " values (70, 500, 1, 1, 'VELHA', '1', 'CENTRO', '01001000', 901, 9800001)"));
    // The trigger refuses only the memory row of the CPF. The row for the entity type is written
    // before that one, so the failure arrives when part of the save has already run and has to be
    // undone.
    if (Postgres()) {
        // Returning new lets the other memory rows through; a PostgreSQL before trigger that
        // returned null would skip them silently.
        Banco().Executar(QStringLiteral("create function teste_recusa() returns trigger as $$ begin"
                                        " if new.ds_campo = 'CPF' then raise exception 'recusado'; end if;"
                                        " return new; end $$ language plpgsql"));
        Banco().Executar(QStringLiteral("create trigger teste_recusa before insert on roj_pessoa_mem"
                                        " for each row execute function teste_recusa()"));
    } else {
        // The exception has to exist before the trigger that raises it by name.
        Banco().Executar(QStringLiteral("create exception TESTE_RECUSA 'recusado'"));
        Banco().Executar(QStringLiteral("create trigger TESTE_RECUSA for ROJ_PESSOA_MEM before insert as"
                                        " begin if (new.DS_CAMPO = 'CPF') then exception TESTE_RECUSA; end"));
    }
    TRojPessoaFisica pessoa(500);
    pessoa.SetCPF(CpfA);
    pessoa.SetNomeRazao(QStringLiteral("JOSÉ NOVO"));
    // The loaded address is edited in place and then given to the delivery role too, in keeping
    // with the stored row, which has both flags set.
    pessoa.EnderecoPrincipal()->SetDSLogradouro(QStringLiteral("NOVA"));
    pessoa.SetEnderecoEntrega(pessoa.EnderecoPrincipal());
    // The refusal comes back as a message and not as a C++ exception. Only its beginning is
    // compared, because the rest is not fixed by this case.
    EXPECT_TRUE(pessoa.Save().startsWith(QStringLiteral("Erro ao gravar dados de Memória da Pessoa")));

    // Type, name and the empty link to the detail are checked in one condition, so a single column
    // left changed brings the count to 0.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA where ID_PESSOA = 500 and ID_TP_ENTIDADE = 0"
                                    " and NOME_RAZAO = 'JOSÉ ANTIGO' and ID_PESSOA_FISICA is null")),
              1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_FISICA")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ENDERECO where DS_LOGRADOURO = 'VELHA'")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_MEM")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_HISTORICO")), 0);
}

// A second clerk's save between load and save is never overwritten unseen.
TEST_P(TestePessoa, SalvarDepoisDeOutroUsuarioERecusado)
{
    auto nova = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, true);
    ASSERT_EQ(nova->Save(), QString());
    // Both objects are loaded before either one saves, so the first holds values that the second
    // save makes stale.
    TRojPessoaFisica primeira(nova->IDPessoa());
    TRojPessoaFisica segunda(nova->IDPessoa());
    segunda.SetNomeRazao(QStringLiteral("MARIA SEGUNDA"));
    ASSERT_EQ(segunda.Save(), QString());

    primeira.SetNomeRazao(QStringLiteral("MARIA PRIMEIRA"));
    // Although the name typed here is valid, the save is refused with the shared "changed by
    // another" message. The stored name stays the second one, and the single memory row belongs to
    // that save.
    EXPECT_EQ(primeira.Save(), PessoasAlteradoPorOutro());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME_RAZAO from ROJ_PESSOA")).toString(),
              QStringLiteral("MARIA SEGUNDA"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_MEM")), 1);
}

// A delete covers the person with its detail, address and memory, and a reference from another
// table must stop it as a whole. Once that reference is gone, the same call succeeds.
TEST_P(TestePessoa, PessoaEmUsoNaoEExcluida)
{
    auto nova = NovaFisica(QStringLiteral("MARIA DA SILVA"), CpfA, true);
    ASSERT_EQ(nova->Save(), QString());
    const int id = nova->IDPessoa();
    TRojPessoaFisica renomear(id);
    // Changing the telephone leaves one memory row, so the refused delete has a row of that kind
    // to preserve.
    renomear.SetFone1(QStringLiteral("1133334444"));
    ASSERT_EQ(renomear.Save(), QString());
    // The foreign key makes the database itself refuse to remove the person. Without a cascade
    // rule, any row here that points to the person blocks it.
    Banco().Executar(QStringLiteral("create table TESTE_USO (ID_PESSOA integer not null references ROJ_PESSOA (ID_PESSOA))"));
    Banco().Executar(QStringLiteral("insert into TESTE_USO (ID_PESSOA) values (%1)").arg(id));

    TRojPessoaFisica pessoa(id);
    EXPECT_EQ(pessoa.Delete(),
              QStringLiteral("Esta pessoa (MARIA DA SILVA)está em uso em módulos do QELM e não pode ser excluida."));
    // Address, memory and detail must all survive the refusal, so whatever was removed before the
    // key stopped the delete has to be restored.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ENDERECO where ID_PESSOA = %1").arg(id)), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_MEM where ID_PESSOA = %1").arg(id)), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_FISICA")), 1);

    Banco().Executar(QStringLiteral("delete from TESTE_USO"));
    // The person is loaded again after the reference is removed, so this delete does not rest on
    // the object whose attempt failed.
    TRojPessoaFisica livre(id);
    EXPECT_EQ(livre.Delete(), QString());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_FISICA")), 0);
    // The name history outlives the person.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_HISTORICO where ID_PESSOA = %1").arg(id)), 1);
}

// Text must come back exactly as it was typed. The name mixes an apostrophe, accents and the euro
// sign, which Latin-1 does not contain, so a narrower encoding on the way would lose it.
TEST_P(TestePessoa, TextosComApostrofoEAcentos)
{
    const QString nome = QStringLiteral("D'ÁVILA ção €");
    auto nova = NovaFisica(nome, CpfA, false);
    // Pasted into an SQL text, the apostrophe would close the literal and the two dashes would
    // turn the rest into a comment.
    nova->SetMae(QStringLiteral("O'HARA; --"));
    ASSERT_EQ(nova->Save(), QString());
    TRojPessoaFisica lida(TRojPessoaFisica::GetIdPessoa(CpfA));
    EXPECT_EQ(lida.NomeRazao(), nome);
    EXPECT_EQ(lida.Mae(), QStringLiteral("O'HARA; --"));

    TRojPessoaEspecial especial(-1);
    especial.SetNomeRazao(QStringLiteral("ESPÓLIO"));
    // The apostrophe passes through the save and then through the look-up by code, which builds a
    // query of its own.
    especial.SetCdEspecial(QStringLiteral("D'15"));
    especial.SetEnderecoPrincipal(nullptr);
    especial.SetEnderecoEntrega(nullptr);
    ASSERT_EQ(especial.Save(), QString());
    EXPECT_EQ(TRojPessoaEspecial::GetIdPessoa(QStringLiteral("D'15")), especial.IDPessoa());
}

// Repeats each case above once for each server in the list. NomeServidorTeste supplies the suffix
// of the test names, which GoogleTest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Servidores, TestePessoa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
