/*
 * Tests the taxpayer classes for natural persons, legal persons and holders of a special code, on
 * every server that ServidoresDeTeste() lists. A taxpayer is a NAQ_CONTRIBUINTE row laid over a
 * person in ROJ_PESSOA: the object is built from a document or code, finds the person if stored,
 * and saves both together. The tests store persons first, then build taxpayers over them and
 * compare returned messages, the memory rows and the tables. Save, Delete and validate report by
 * text, where an empty string means success. Objects are rebuilt between steps so that values come
 * from the database and not from memory.
 */
#include "PessoasTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ContribuintePEspecial.h"
#include "ContribuintePFisica.h"
#include "ContribuintePJuridica.h"
#include "RojPessoaJuridica.h"

#include <QDate>

class TesteContribuinte : public TTestePessoas
{
protected:
    // A stored natural person without taxpayer row; its id.
    int FisicaGuardada(const QString &nome, const QString &cpf)
    {
        // The id is read after the save, which is why the object is kept instead of saving a
        // temporary.
        auto pessoa = NovaFisica(nome, cpf, false);
        EXPECT_EQ(pessoa->Save(), QString());
        return pessoa->IDPessoa();
    }
    int JuridicaGuardada(const QString &nome, const QString &cnpj)
    {
        // An id of -1 starts a person that is not stored yet. Both addresses are set to null below
        // so that the save has none to write.
        TRojPessoaJuridica pessoa(-1);
        pessoa.SetNomeRazao(nome);
        pessoa.SetCNPJ(cnpj);
        pessoa.SetEnderecoPrincipal(nullptr);
        pessoa.SetEnderecoEntrega(nullptr);
        EXPECT_EQ(pessoa.Save(), QString());
        return pessoa.IDPessoa();
    }
    // Writes the row directly, so the test picks the code and no memory row is added. The person
    // must be stored already, since the row takes its id.
    void Contribuinte(int idPessoa, const QString &codigo)
    {
        Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) values (%1, 1, %2)")
                             .arg(idPessoa)
                             .arg(codigo));
    }
    // A person stored without address loads with an empty one to fill;
    // these taxpayers keep none.
    static void SemEndereco(TContribuinte &contribuinte)
    {
        contribuinte.Pessoa().SetEnderecoPrincipal(nullptr);
        contribuinte.Pessoa().SetEnderecoEntrega(nullptr);
    }
    // The memory rows of the person, "label: previous -> current", in order.
    QStringList Memoria(int idPessoa)
    {
        QStringList linhas;
        TConsulta consulta(AliasPadrao);
        // Ordering by the row's id keeps older rows in front, so a test can skip the rows it
        // already knew and compare only the new ones.
        consulta.Preparar(QStringLiteral("select DS_CAMPO, VALOR_ANTERIOR, VALOR_ATUAL from ROJ_PESSOA_MEM"
                                         " where ID_PESSOA = :ID order by ID_PESSOA_MEM"));
        consulta.Vincular(QStringLiteral("ID"), idPessoa);
        consulta.Executar();
        while (consulta.Proximo())
            linhas << consulta.Valor(0).toString() + QStringLiteral(": ") + consulta.Valor(1).toString()
                          + QStringLiteral(" -> ") + consulta.Valor(2).toString();
        return linhas;
    }
};

// A person becomes a taxpayer with the next code; the first save records
// both values as changes, later saves only what changed.
TEST_P(TesteContribuinte, NovoContribuinteTomaOProximoCodigoEGuardaAMemoria)
{
    // Makes 7 the highest code in use, so the next taxpayer is expected to get 8.
    Contribuinte(FisicaGuardada(QStringLiteral("OUTRO"), CpfB), QStringLiteral("7"));
    const int id = FisicaGuardada(QStringLiteral("MARIA DA SILVA"), CpfA);
    // Counted first because storing the person may have left memory rows of its own.
    const int memoriaAntes = Memoria(id).size();

    TContribuintePFisica nova(CpfA, 0);
    SemEndereco(nova);
    EXPECT_EQ(nova.getIDPessoa(), id);
    // The person exists but has no taxpayer row, so the object is new only as a taxpayer; it
    // already proposes active and code 8.
    EXPECT_TRUE(nova.isNewContribuinte());
    EXPECT_EQ(nova.Ativo(), 1);
    EXPECT_EQ(nova.CodContribuinte(), 8);
    nova.SetApelido(QStringLiteral("MARIAZINHA"));
    nova.SetNaturalidade(9800001);
    nova.SetNomeConjuge(QStringLiteral("JOÃO D'ÁVILA"));
    ASSERT_EQ(nova.validate(), QString());
    ASSERT_EQ(nova.Save(), QString());
    EXPECT_FALSE(nova.isNewContribuinte());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ATIVO from NAQ_CONTRIBUINTE where ID_PESSOA = %1").arg(id)).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CD_CONTRIBUINTE from NAQ_CONTRIBUINTE where ID_PESSOA = %1").arg(id)).toInt(),
              8);
    // Just three rows are expected: the birthplace and the spouse are saved as well, but leave no
    // memory.
    EXPECT_EQ(Memoria(id).mid(memoriaAntes),
              (QStringList{QStringLiteral("Ativo: Não -> Sim"), QStringLiteral("Cód.Contribuinte: 0 -> 8"),
                           QStringLiteral("Apelido:  -> MARIAZINHA")}));

    // Saved again unchanged: the birthplace and spouse stay, no memory.
    const int memoriaDepois = Memoria(id).size();
    {
        // A fresh object reads the stored values, so this save shows that loading and saving
        // unchanged neither loses data nor records a change.
        TContribuintePFisica lida(CpfA, 0);
        SemEndereco(lida);
        EXPECT_EQ(lida.CodContribuinte(), 8);
        EXPECT_EQ(lida.Naturalidade(), 9800001);
        ASSERT_EQ(lida.Save(), QString());
    }
    EXPECT_EQ(Memoria(id).size(), memoriaDepois);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME_CONJUGE from NAQ_CONTRIBUINTE where ID_PESSOA = %1").arg(id)).toString(),
              QStringLiteral("JOÃO D'ÁVILA"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NATURALIDADE from NAQ_CONTRIBUINTE where ID_PESSOA = %1").arg(id)).toInt(),
              9800001);

    // -1 is no code: written as null.
    {
        TContribuintePFisica semCodigo(CpfA, 0);
        SemEndereco(semCodigo);
        semCodigo.SetCodContribuinte(-1);
        ASSERT_EQ(semCodigo.Save(), QString());
    }
    // The column has to be null and not -1, so that a missing code is not taken for a real one.
    EXPECT_TRUE(ValorNulo(Banco().Valor(QStringLiteral("select CD_CONTRIBUINTE from NAQ_CONTRIBUINTE where ID_PESSOA = %1").arg(id))));

    // A row without code loads the next one and keeps it at the next save,
    // with no memory row for it.
    const int antes = Memoria(id).size();
    TContribuintePFisica nula(CpfA, 0);
    SemEndereco(nula);
    // With this person's code cleared the highest is 7 again, so the next one is 8 as before.
    EXPECT_EQ(nula.CodContribuinte(), 8);
    ASSERT_EQ(nula.Save(), QString());
    EXPECT_EQ(Memoria(id).size(), antes);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CD_CONTRIBUINTE from NAQ_CONTRIBUINTE where ID_PESSOA = %1").arg(id)).toInt(),
              8);
}

TEST_P(TesteContribuinte, ValidacaoDoAtivoEDoCodigo)
{
    const int outro = FisicaGuardada(QStringLiteral("OUTRO"), CpfB);
    Contribuinte(outro, QStringLiteral("7"));
    const int id = FisicaGuardada(QStringLiteral("MARIA"), CpfA);
    Contribuinte(id, QStringLiteral("9"));

    struct Caso {
        const char *nome;
        int ativo;
        int codigo;
        QString esperado;
    };
    // The first case keeps the person's own code 9, which is no duplicate; 7 belongs to the other
    // person. With two errors the messages are joined in a fixed order, and -1 skips the duplicate
    // check.
    const Caso casos[] = {
        {"valido", 0, 9, QString()},
        {"ativo 2", 2, 9, QStringLiteral("Campo Ativo com valor incorreto")},
        {"codigo de outro", 1, 7, QStringLiteral("Cód. Contribuinte já existe")},
        {"os dois", -1, 7, QStringLiteral("Campo Ativo com valor incorreto, \rCód. Contribuinte já existe")},
        {"sem codigo", 1, -1, QString()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Built anew for each case and never saved, so no case affects the next.
        TContribuintePFisica contribuinte(CpfA, 0);
        SemEndereco(contribuinte);
        contribuinte.SetAtivo(caso.ativo);
        contribuinte.SetCodContribuinte(caso.codigo);
        EXPECT_EQ(contribuinte.validate(), caso.esperado);
    }
    // A person not stored yet: any holder of the code counts.
    TContribuintePFisica nova(QStringLiteral("39053344705"), 0);
    nova.Fisica().SetNomeRazao(QStringLiteral("NOVA"));
    nova.Fisica().SetEnderecoPrincipal(nullptr);
    nova.Fisica().SetEnderecoEntrega(nullptr);
    nova.SetCodContribuinte(7);
    EXPECT_EQ(nova.validate(), QStringLiteral("Cód. Contribuinte já existe"));
}

// A failure anywhere in the save, the person's own included, leaves
// nothing written and no transaction open.
TEST_P(TesteContribuinte, FalhaNoSalvarNaoDeixaNada)
{
    Contribuinte(FisicaGuardada(QStringLiteral("OUTRO"), CpfB), QStringLiteral("7"));
    // Taken before the failing saves, to show afterwards that neither table grew.
    const int pessoas = Contar(QStringLiteral("select count(*) from ROJ_PESSOA"));
    const int linhas = Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE"));

    // The person does not save (a name too long for its column).
    {
        // Nobody has this CPF yet, so the save has to insert the person before the taxpayer row.
        TContribuintePFisica nova(CpfA, 0);
        nova.Fisica().SetNomeRazao(QString(150, u'X'));
        nova.Fisica().SetEnderecoPrincipal(nullptr);
        nova.Fisica().SetEnderecoEntrega(nullptr);
        EXPECT_NE(nova.Save(), QString());
    }
    // The person saves but the code was drawn by another clerk meanwhile:
    // the unique code refuses the row, and the person goes with it.
    {
        TContribuintePFisica nova(CpfA, 0);
        nova.Fisica().SetNomeRazao(QStringLiteral("MARIA"));
        nova.Fisica().SetEnderecoPrincipal(nullptr);
        nova.Fisica().SetEnderecoEntrega(nullptr);
        nova.SetCodContribuinte(7);
        // Only the beginning is compared, because the rest is the server's own error text and
        // differs between servers.
        EXPECT_TRUE(nova.Save().startsWith(QStringLiteral("Erro ao Inserir Contribuinte. Com a Mensagem:\r\rErro: ")));
    }
    // Had the person been committed before its taxpayer row failed, the counts below would be one
    // higher.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA")), pessoas);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_FISICA where CPF = '%1'").arg(CpfA)), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE")), linhas);
}

TEST_P(TesteContribuinte, JuridicaGuardaADataDoCNPJ)
{
    const int id = JuridicaGuardada(QStringLiteral("LOJA LTDA"), CnpjA);
    {
        TContribuintePJuridica nova(CnpjA, 0);
        SemEndereco(nova);
        EXPECT_EQ(nova.getIDPessoa(), id);
        nova.SetDtCriacaoCNPJ(QDate(2001, 2, 3));
        ASSERT_EQ(nova.validate(), QString());
        ASSERT_EQ(nova.Save(), QString());
    }
    TContribuintePJuridica lida(CnpjA, 0);
    SemEndereco(lida);
    // The date was set on another object, so this one can only have read it from the table.
    EXPECT_EQ(lida.DtCriacaoCNPJ(), QDate(2001, 2, 3));
    ASSERT_EQ(lida.Save(), QString());
    // Only the day is compared, whatever time of day the column holds. The second save wrote back
    // the loaded date and must not change it.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DT_CRIACAO_CNPJ from NAQ_CONTRIBUINTE where ID_PESSOA = %1").arg(id))
                  .toDateTime()
                  .date(),
              QDate(2001, 2, 3));
    EXPECT_EQ(lida.isCNPJContribuinteExistente(), QStringLiteral("Este CNPJ está cadastrado para o Contribuinte: "));
}

TEST_P(TesteContribuinte, CodigoEspecialDeCredorOuDeOutraPessoa)
{
    // Inserted by SQL so that the test chooses the person's id, 501, which appears in the expected
    // messages.
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, CD_ESPECIAL)"
                                    " values (501, 3, 'FORNECEDOR', '55')"));
    Banco().Executar(QStringLiteral("insert into YEV_CREDOR (ID_CREDOR, ID_PESSOA) values (1, 501)"));
    // Code 55 is refused because its holder is a creditor; 56 has no holder, so the answer is
    // empty.
    EXPECT_EQ(TContribuintePEspecial::isCdEspecialFinanceiro(QStringLiteral("55")),
              QStringLiteral("Este Código Especial está em uso pelo Credor: 501 - Nome / Razão Social: FORNECEDOR,"
                             " e não poderá ser usado por um Contribuinte."));
    EXPECT_EQ(TContribuintePEspecial::isCdEspecialFinanceiro(QStringLiteral("56")), QString());

    // Another person already holds the code: the register says who.
    TContribuintePEspecial novo(QStringLiteral("55"), 0);
    EXPECT_EQ(novo.getIDPessoa(), 501);
    // Starts from a free code and then takes 55, so the object is another person than the holder,
    // 501.
    TContribuintePEspecial outro(QStringLiteral("77"), 0);
    outro.Especial().SetCdEspecial(QStringLiteral("55"));
    EXPECT_EQ(outro.isCdEspecialContribuinteExistente(),
              QStringLiteral("Este Código Especial está cadastrado para o Contribuinte: 501 - FORNECEDOR."));
    // The holder's own code is no duplicate for the holder.
    EXPECT_EQ(novo.isCdEspecialContribuinteExistente(), QString());
    // The highest code in use is 55, so the next one generated is 56.
    EXPECT_EQ(TContribuintePEspecial::gerarCdEspecial(), QStringLiteral("56"));
}

// A row other rows point to is not deleted; the clerk reads which
// taxpayer, by its kind. One that nobody points to goes, with the natural
// person.
TEST_P(TesteContribuinte, ExclusaoDeContribuinteEmUso)
{
    const int fisica = FisicaGuardada(QStringLiteral("MARIA"), CpfA);
    const int juridica = JuridicaGuardada(QStringLiteral("LOJA LTDA"), CnpjA);
    Contribuinte(fisica, QStringLiteral("1"));
    Contribuinte(juridica, QStringLiteral("2"));
    // The foreign key is what makes the server refuse the deletion; the table serves no other
    // purpose.
    Banco().Executar(QStringLiteral("create table TESTE_USO (ID integer not null, ID_PESSOA integer,"
                                    " constraint FK_TESTE_USO foreign key (ID_PESSOA) references NAQ_CONTRIBUINTE (ID_PESSOA))"));
    Banco().Executar(QStringLiteral("insert into TESTE_USO (ID, ID_PESSOA) values (1, %1)").arg(fisica));
    Banco().Executar(QStringLiteral("insert into TESTE_USO (ID, ID_PESSOA) values (2, %1)").arg(juridica));

    TContribuintePFisica natural(CpfA, 0);
    EXPECT_EQ(natural.Delete(), QStringLiteral("Este Contribuinte Pessoa Física (CPF: %1 - MARIA) está em uso em"
                                               " módulos do QELM e não pode ser excluido.")
                                    .arg(CpfA));
    TContribuintePJuridica legal(CnpjA, 0);
    EXPECT_EQ(legal.Delete(), QStringLiteral("Este Contribuinte Pessoa Juridica (CNPJ: %1 - LOJA LTDA) está em uso em"
                                             " módulos do QELM e não pode ser excluido.")
                                  .arg(CnpjA));
    // The refused deletions must leave no transaction open and both taxpayer rows in place.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE")), 2);

    // With the references gone the same deletions have to succeed, so it was these rows that
    // blocked them.
    Banco().Executar(QStringLiteral("delete from TESTE_USO"));
    // A new object, so that the second attempt does not depend on the state left by the refused
    // one.
    TContribuintePFisica livre(CpfA, 0);
    ASSERT_EQ(livre.Delete(), QString());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE where ID_PESSOA = %1").arg(fisica)), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA where ID_PESSOA = %1").arg(fisica)), 0);
    // The legal person stays when its taxpayer row goes.
    TContribuintePJuridica loja(CnpjA, 0);
    // Here only the taxpayer row is deleted, whereas deleting the natural taxpayer above removed
    // the person too.
    ASSERT_EQ(loja.Delete(), QString());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA where ID_PESSOA = %1").arg(juridica)), 1);
}

// Runs the whole suite once per server, since transactions, unique codes and foreign keys are
// enforced by the server itself.
INSTANTIATE_TEST_SUITE_P(Servidores, TesteContribuinte, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
