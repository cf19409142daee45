/*
 * Keeps the ROJ_PESSOA row and the rows that trail it, the change memory and the name history,
 * with a TConsulta on AliasPadrao for each statement. A read copies the columns into FValores in
 * the order of ColunasPessoa, and the getters answer from that copy until the next read. The
 * writes turn an EKoltErro into the text they return, so a caller that holds the transaction has
 * to test that text after each step. The memory and history inserts take the person's id and the
 * moment from the caller, so the rows of one save can share both.
 */
#include "dmRojPessoa.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "Parametros.h"
#include "PessoasComum.h"

// The order is a contract: startVwPessoa builds its select list from it and stores each value at
// the same index, and getValueFieldPessoa finds a value by the position of its name. Names must be
// in upper case here, because the look-up upper-cases the name asked for and then compares
// exactly.
const QStringList &TdmRojPessoa::ColunasPessoa()
{
    static const QStringList colunas = {
        QStringLiteral("ID_TP_ENTIDADE"), QStringLiteral("NOME_RAZAO"),   QStringLiteral("ID_PESSOA_FISICA"),
        QStringLiteral("ID_PESSOA_JURIDICA"), QStringLiteral("CD_ESPECIAL"), QStringLiteral("FONE1"),
        QStringLiteral("FONE2"),          QStringLiteral("FAX"),          QStringLiteral("CELULAR"),
        QStringLiteral("EMAIL"),          QStringLiteral("EMAIL_ALTERNATIVO"), QStringLiteral("SITE"),
        QStringLiteral("DT_BAIXA"),       QStringLiteral("NR_REGISTRO_BAIXA"), QStringLiteral("SENHA")};
    return colunas;
}

// When no row is found, FValores still gets one null QVariant per column. It so keeps the length
// of ColunasPessoa, and a comparison by position also works for a person not yet stored.
bool TdmRojPessoa::startVwPessoa(int idPessoa)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ") + ColunasPessoa().join(QStringLiteral(", ")) +
                      QStringLiteral(" from ROJ_PESSOA where ID_PESSOA = :ID_PESSOA and ID_PESSOA > 0"));
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Executar();
    // An exception in the query above leaves the values and FAchou of the previous read in place,
    // since both change only from here on.
    FValores.clear();
    FAchou = consulta.Proximo();
    for (int i = 0; i < ColunasPessoa().size(); ++i)
        FValores.append(FAchou ? consulta.Valor(i) : QVariant());
    return FAchou;
}

QVariant TdmRojPessoa::getValueFieldPessoa(const QString &nomeCampo) const
{
    // "fone1" is upper-cased and found at index 5. A name outside the list gives -1 and a null
    // QVariant, and so does a known name before the first read, because value() on an empty list
    // answers a default one. A misspelt column therefore looks like an empty one.
    const int i = ColunasPessoa().indexOf(nomeCampo.toUpper());
    return i < 0 ? QVariant() : FValores.value(i);
}

QString TdmRojPessoa::getDescIDTPEntidade(int idTpEntidade)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DS_TP_ENTIDADE from ROJ_TP_ENTIDADE where ID_TP_ENTIDADE = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idTpEntidade);
    return PessoasTexto(consulta.ValorUnico());
}

// The natural and legal detail rows draw their keys here too, so the three tables share one number
// sequence and gaps in any one of them are normal.
int TdmRojPessoa::GenerateNewIdPessoa()
{
    return static_cast<int>(getGeneratorValor(QStringLiteral("ROJ_PESSOA_G01"), 1));
}

// The insert and the update use the same parameter names, so one block of bindings serves both; a
// column added to one statement must be added to the other. Only CD_ESPECIAL is put into the SQL
// text, through %1, because it is a column name, a fixed literal or null and not a value from the
// caller.
QString TdmRojPessoa::InsUpdPessoa(const TLinhaPessoa &linha, bool edicao)
{
    // Reset before the first return, so that a refused call cannot leave the id of an earlier
    // insert to be taken for a new one.
    FIdPessoaNew = -1;
    if (edicao && linha.IDPessoa < 1)
        return QStringLiteral("idPessoa inválido!");
    try {
        int id = linha.IDPessoa;
        TConsulta consulta(AliasPadrao);
        if (edicao) {
            // The special code is the special person's own to write; any
            // other kind has none.
            const QString especial = linha.IDTPEntidade == 3 ? QStringLiteral("CD_ESPECIAL") : QStringLiteral("null");
            // For type 3 the text becomes "CD_ESPECIAL = CD_ESPECIAL", which keeps the stored
            // code. For type 1 it becomes "CD_ESPECIAL = null", so a person changed from type 3 to
            // type 1 loses its code in this update.
            consulta.Preparar(QStringLiteral(
                "update ROJ_PESSOA set ID_TP_ENTIDADE = :ID_TP_ENTIDADE, NOME_RAZAO = :NOME_RAZAO,"
                " ID_PESSOA_FISICA = :ID_PESSOA_FISICA, ID_PESSOA_JURIDICA = :ID_PESSOA_JURIDICA,"
                " CD_ESPECIAL = %1, FONE1 = :FONE1, FONE2 = :FONE2, FAX = :FAX, CELULAR = :CELULAR,"
                " EMAIL = :EMAIL, EMAIL_ALTERNATIVO = :EMAIL_ALTERNATIVO, SITE = :SITE, DT_BAIXA = :DT_BAIXA,"
                " NR_REGISTRO_BAIXA = :NR_REGISTRO_BAIXA, SENHA = :SENHA where ID_PESSOA = :ID_PESSOA").arg(especial));
        } else {
            // A caller may bring its own key: 500 is used as it stands and the generator is not
            // touched, while -1 or 0 draws a new number.
            if (id < 1)
                id = GenerateNewIdPessoa();
            // A new special person gets a place-holder code that its own
            // save replaces in the same unit.
            const QString especial = linha.IDTPEntidade == 3 ? QStringLiteral("'ESPECIAL'") : QStringLiteral("null");
            // The place-holder has no digits, so getCdEspecial does not count it when it looks for
            // the largest numeric code.
            consulta.Preparar(QStringLiteral(
                "insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_FISICA, ID_PESSOA_JURIDICA,"
                " CD_ESPECIAL, FONE1, FONE2, FAX, CELULAR, EMAIL, EMAIL_ALTERNATIVO, SITE, DT_BAIXA,"
                " NR_REGISTRO_BAIXA, SENHA) values (:ID_PESSOA, :ID_TP_ENTIDADE, :NOME_RAZAO, :ID_PESSOA_FISICA,"
                " :ID_PESSOA_JURIDICA, %1, :FONE1, :FONE2, :FAX, :CELULAR, :EMAIL, :EMAIL_ALTERNATIVO, :SITE,"
                " :DT_BAIXA, :NR_REGISTRO_BAIXA, :SENHA)").arg(especial));
        }
        // Binds the local id and not linha.IDPessoa, which is still below 1 when the key was drawn
        // above.
        consulta.Vincular(QStringLiteral("ID_PESSOA"), id);
        consulta.Vincular(QStringLiteral("ID_TP_ENTIDADE"), PessoasInteiroOuNulo(linha.IDTPEntidade, -1));
        // The name is bound as given, while the optional texts below pass through TextoOuNulo.
        consulta.Vincular(QStringLiteral("NOME_RAZAO"), linha.NomeRazao);
        consulta.Vincular(QStringLiteral("ID_PESSOA_FISICA"), PessoasPositivoOuNulo(linha.IDPessoaFisica));
        consulta.Vincular(QStringLiteral("ID_PESSOA_JURIDICA"), PessoasPositivoOuNulo(linha.IDPessoaJuridica));
        consulta.Vincular(QStringLiteral("FONE1"), TextoOuNulo(linha.Fone1));
        consulta.Vincular(QStringLiteral("FONE2"), TextoOuNulo(linha.Fone2));
        consulta.Vincular(QStringLiteral("FAX"), TextoOuNulo(linha.Fax));
        consulta.Vincular(QStringLiteral("CELULAR"), TextoOuNulo(linha.Celular));
        consulta.Vincular(QStringLiteral("EMAIL"), TextoOuNulo(linha.Email));
        consulta.Vincular(QStringLiteral("EMAIL_ALTERNATIVO"), TextoOuNulo(linha.EmailAlternativo));
        consulta.Vincular(QStringLiteral("SITE"), TextoOuNulo(linha.Site));
        consulta.Vincular(QStringLiteral("DT_BAIXA"), PessoasDataOuNulo(linha.DtBaixa));
        consulta.Vincular(QStringLiteral("NR_REGISTRO_BAIXA"), TextoOuNulo(linha.NrRegistroBaixa));
        consulta.Vincular(QStringLiteral("SENHA"), PessoasPositivoOuNulo(linha.Senha));
        // An update whose where clause matches no row is no error in SQL, unlike an insert that
        // cannot store its row, so the two go through different calls.
        if (edicao)
            consulta.ExecutarUmaLinha();
        else
            consulta.Executar();
        // Set only once the insert has run, so a refused insert leaves -1. The audit comes later
        // and can still turn the answer into an error text, so read the answer before the id.
        if (!edicao)
            FIdPessoaNew = id;
        // Stands inside the try: an EKoltErro raised by the audit makes the whole save answer an
        // error.
        AuditarAcessoNoPrograma(Info.Modulo + QStringLiteral("_GERE_PESSO"),
                                (edicao ? QStringLiteral("Alterou ") : QStringLiteral("Inseriu ")) +
                                    QStringLiteral(" o Cadastro da Pessoa Nº ") + QString::number(id));
    } catch (const EKoltErro &e) {
        return PessoasMensagemErro(edicao ? QStringLiteral("Editar") : QStringLiteral("Inserir"),
                                   QStringLiteral(" Pessoa. Com a Mensagem:"), e.Mensagem());
    }
    return QString();
}

// The current value comes before the previous one in the parameter list, but after it in the SQL.
// Both are QString, so swapped arguments would compile and store the change backwards.
QString TdmRojPessoa::insMemoria(int idPessoa, const QString &campoDesc, const QString &valorAtual,
                                 const QString &valorAnterior, const QDateTime &momento)
{
    try {
        TConsulta consulta(AliasPadrao);
        // The key comes from the $$gen_id$$ mark in the statement itself, so neither this routine
        // nor its caller learns it.
        consulta.Preparar(QStringLiteral(
            "insert into ROJ_PESSOA_MEM (ID_PESSOA_MEM, ID_PESSOA, ID_USUARIO, DS_CAMPO, DT_HR_ALTERACAO,"
            " VALOR_ANTERIOR, VALOR_ATUAL) values ($$gen_id(ROJ_PESSOA_MEM_G01,1)$$, :ID_PESSOA, :ID_USUARIO,"
            " :DS_CAMPO, :DT_HR_ALTERACAO, :VALOR_ANTERIOR, :VALOR_ATUAL)"));
        consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
        consulta.Vincular(QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario);
        consulta.Vincular(QStringLiteral("DS_CAMPO"), campoDesc);
        consulta.Vincular(QStringLiteral("DT_HR_ALTERACAO"), momento);
        consulta.Vincular(QStringLiteral("VALOR_ANTERIOR"), TextoOuNulo(valorAnterior));
        consulta.Vincular(QStringLiteral("VALOR_ATUAL"), TextoOuNulo(valorAtual));
        consulta.Executar();
    } catch (const EKoltErro &e) {
        return QStringLiteral("Erro ao gravar dados de Memória da Pessoa. Com a Mensagem: \r\rErro: ") + e.Mensagem();
    }
    return QString();
}

// Stores the name it is handed without reading ROJ_PESSOA, so the caller decides whether the old
// or the new name is kept. Both date columns get the same moment.
QString TdmRojPessoa::insPessoaNomeHistorico(int idPessoa, const QString &nomeRazao, const QDateTime &momento)
{
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral(
            "insert into ROJ_PESSOA_HISTORICO (ID_PESSOA_HISTORICO, ID_PESSOA, NOME, DT_CADASTRO, DT_ALTERACAO)"
            " values ($$gen_id(ROJ_PESSOA_HISTORICO_G01,1)$$, :ID_PESSOA, :NOME, :DT_CADASTRO, :DT_ALTERACAO)"));
        consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
        consulta.Vincular(QStringLiteral("NOME"), nomeRazao);
        consulta.Vincular(QStringLiteral("DT_CADASTRO"), momento);
        consulta.Vincular(QStringLiteral("DT_ALTERACAO"), momento);
        consulta.Executar();
    } catch (const EKoltErro &e) {
        // Answered like any other failed step, so that the save stops and
        // its unit is undone.
        return PessoasMensagemErro(QStringLiteral("Inserir"), QStringLiteral(" Histórico da Pessoa. Com a Mensagem:"),
                                   e.Mensagem());
    }
    return QString();
}

// Leaves the natural or legal detail row alone; the person row holds that row's id, so the caller
// must know the id before this delete. The name serves only the message.
QString TdmRojPessoa::DeletePessoa(int idPessoa, const QString &nomeRazao)
{
    try {
        // The memory rows refer to the person by ID_PESSOA and so go first. If the person row is
        // then refused, they are already deleted in the caller's transaction, and only its
        // rollback brings them back.
        TConsulta memoria(AliasPadrao);
        memoria.Preparar(QStringLiteral("delete from ROJ_PESSOA_MEM where ID_PESSOA = :ID_PESSOA"));
        memoria.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
        memoria.Executar();
        TConsulta pessoa(AliasPadrao);
        pessoa.Preparar(QStringLiteral("delete from ROJ_PESSOA where ID_PESSOA = :ID_PESSOA"));
        pessoa.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
        pessoa.Executar();
    } catch (const EBancoDados &e) {
        // A row still referenced elsewhere gets its own text, as the clerk can understand that
        // case without the server's message.
        if (e.Tipo() == EBancoDados::TTipo::Referenciado)
            return QStringLiteral("Esta pessoa (") + nomeRazao +
                   QStringLiteral(")está em uso em módulos do QELM e não pode ser excluida.");
        return QStringLiteral("Erro ao excluir Pessoa. Com a Mensagem:\r\rErro: ") + e.Mensagem();
    } catch (const EKoltErro &e) {
        return QStringLiteral("Erro ao excluir Pessoa. Com a Mensagem:\r\rErro: ") + e.Mensagem();
    }
    return QString();
}

QString TdmRojPessoa::IsCredor(int idPessoa)
{
    // The query below names YEV_CREDOR and would fail in a database that lacks the table, so its
    // absence is answered as "Não" first.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("YEV_CREDOR")))
        return QStringLiteral("Não");
    TConsulta consulta(AliasPadrao);
    // The test for a non-null ID_CREDOR makes the left join act as an inner one. The query starts
    // from NAQ_CONTRIBUINTE, so a creditor who is not a taxpayer also gives "Não". One row is
    // enough, since only its existence counts.
    consulta.Preparar(QStringLiteral(
        "select CC.ID_CREDOR from NAQ_CONTRIBUINTE C"
        " inner join ROJ_PESSOA P on P.ID_PESSOA = C.ID_PESSOA"
        " inner join ROJ_TP_ENTIDADE TE on TE.ID_TP_ENTIDADE = P.ID_TP_ENTIDADE"
        " left join YEV_CREDOR CC on CC.ID_PESSOA = C.ID_PESSOA"
        " where C.ID_PESSOA = :ID_PESSOA and CC.ID_CREDOR is not null $$rows(1)$$"));
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Executar();
    return consulta.Proximo() ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString TdmRojPessoa::IsPrestador(int idPessoa)
{
    // Only the exact text "S" goes on to the query; "N", the default handed over, and a lower-case
    // "s" both end here.
    if (ParametroValor(QStringLiteral("PONFNOVO"), QStringLiteral("PONF"), QStringLiteral("N")).toString() !=
        QStringLiteral("S"))
        return QStringLiteral("Não");
    TConsulta consulta(AliasPadrao);
    // The where clause tests columns of IM, A and NG, and a null fails those tests, so the left
    // joins drop the unmatched rows. One activity with A005 = 1 whose group has ISENTO_ISS = 0 is
    // enough for "Sim".
    consulta.Preparar(QStringLiteral(
        "select IM.REFERENCIAL ID_MOBILIARIO from NAQ_CONTRIBUINTE C"
        " inner join ROJ_PESSOA P on P.ID_PESSOA = C.ID_PESSOA"
        " inner join ROJ_TP_ENTIDADE TE on TE.ID_TP_ENTIDADE = P.ID_TP_ENTIDADE"
        " left join DRYX_MOBILIARIO IM on (IM.M001 = C.ID_PESSOA and IM.M005 = 'S')"
        " left join DRYX_MOB_ATIVIDADE A on (A.REFERENCIAL_MOB = IM.REFERENCIAL)"
        " left join PONF_SUB_ATIVIDADES SA on (A.A000 = SA.S000 and SA.COMPETENCIA = :COMPETENCIA)"
        " left join PONF_SIMPLES_NAC_ATIV_GRUPOS NG on (SA.S008 = NG.ID_ATIV_GRUPO)"
        " where C.ID_PESSOA = :ID_PESSOA and IM.REFERENCIAL is not null and A.A005 = 1 and NG.ISENTO_ISS = 0 $$rows(1)$$"));
    // The sub-activities are those of the session's own period, so the same person can give "Sim"
    // in one period and "Não" in another.
    consulta.Vincular(QStringLiteral("COMPETENCIA"), Info.Competencia);
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Executar();
    return consulta.Proximo() ? QStringLiteral("Sim") : QStringLiteral("Não");
}
