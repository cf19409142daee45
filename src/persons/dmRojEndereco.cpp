/*
 * Reads, saves and deletes the addresses of a person, and turns municipality and street-type ids
 * into text. One column list serves both the select and the lookup by name, so a loaded row is
 * read by position. Saving inserts or updates according to the id, and an address that is both
 * main and delivery then removes the person's separate delivery address. The saving routines
 * answer a text, empty on success, while the reading ones and DeleteEndereco let exceptions
 * through.
 */
#include "dmRojEndereco.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "PessoasComum.h"

// The order of this list is the order of the selected columns and of FValores. Names must be in
// upper case, because getValueFieldEndereco raises the requested name before searching.
const QStringList &TdmRojEndereco::ColunasEndereco()
{
    static const QStringList colunas = {
        QStringLiteral("ID_ENDERECO"),   QStringLiteral("ID_PESSOA"),     QStringLiteral("PRINCIPAL"),
        QStringLiteral("ENTREGA"),       QStringLiteral("ID_TP_LOGRADOURO"), QStringLiteral("ID_MUNICIPIO"),
        QStringLiteral("DS_LOGRADOURO"), QStringLiteral("NR_ENDERECO"),   QStringLiteral("BAIRRO"),
        QStringLiteral("COMPLEMENTO"),   QStringLiteral("CEP"),           QStringLiteral("ID_LOGRA"),
        QStringLiteral("TP_END_ESCOLHA")};
    return colunas;
}

// ou chooses how the two flags combine. With principal 1, entrega 1 and ou true, a main or a
// delivery address will do; with 0, false, 1 it must be a delivery address that is not the main
// one. The parentheses in the SQL keep the "or" from reaching other persons' rows. Of several
// matches, the lowest ID_ENDERECO is loaded.
bool TdmRojEndereco::startVwEndereco(int idPessoa, int principal, bool ou, int entrega)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ") + ColunasEndereco().join(QStringLiteral(", ")) +
                      QStringLiteral(" from ROJ_ENDERECO where ID_PESSOA = :ID_PESSOA and (PRINCIPAL = :PRINCIPAL ") +
                      (ou ? QStringLiteral("or") : QStringLiteral("and")) +
                      QStringLiteral(" ENTREGA = :ENTREGA) order by ID_ENDERECO"));
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Vincular(QStringLiteral("PRINCIPAL"), principal);
    consulta.Vincular(QStringLiteral("ENTREGA"), entrega);
    consulta.Executar();
    FValores.clear();
    const bool achou = consulta.Proximo();
    // Without a match the list is filled with nulls, so a former address does not remain readable.
    for (int i = 0; i < ColunasEndereco().size(); ++i)
        FValores.append(achou ? consulta.Valor(i) : QVariant());
    return achou;
}

QVariant TdmRojEndereco::getValueFieldEndereco(const QString &nomeCampo) const
{
    const int i = ColunasEndereco().indexOf(nomeCampo.toUpper());
    // value() rather than at(): before the first load FValores may be empty, and value() then
    // gives a null variant instead of an index out of range.
    return i < 0 ? QVariant() : FValores.value(i);
}

// An IDEndereco of -1 inserts and a positive one updates that row. 0 or, say, -5 is refused before
// the database is touched.
QString TdmRojEndereco::insUpdEndereco(const TLinhaEndereco &linha)
{
    FIdEnderecoNew = -1;
    const bool insercao = linha.IDEndereco == -1;
    if (!insercao && linha.IDEndereco <= 0)
        return QStringLiteral("idEndereco inválido!");
    try {
        int id = linha.IDEndereco;
        TConsulta consulta(AliasPadrao);
        if (insercao) {
            // The id is drawn before the insert, so it can be bound like any other column and
            // handed back through FIdEnderecoNew.
            id = static_cast<int>(getGeneratorValor(QStringLiteral("ROJ_ENDERECO_G01"), 1));
            consulta.Preparar(QStringLiteral(
                "insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA, ID_TP_LOGRADOURO, ID_MUNICIPIO,"
                " DS_LOGRADOURO, NR_ENDERECO, BAIRRO, COMPLEMENTO, CEP, ID_LOGRA, TP_END_ESCOLHA) values"
                " (:ID_ENDERECO, :ID_PESSOA, :PRINCIPAL, :ENTREGA, :ID_TP_LOGRADOURO, :ID_MUNICIPIO, :DS_LOGRADOURO,"
                " :NR_ENDERECO, :BAIRRO, :COMPLEMENTO, :CEP, :ID_LOGRA, :TP_END_ESCOLHA)"));
        } else {
            consulta.Preparar(QStringLiteral(
                "update ROJ_ENDERECO set ID_PESSOA = :ID_PESSOA, PRINCIPAL = :PRINCIPAL, ENTREGA = :ENTREGA,"
                " ID_TP_LOGRADOURO = :ID_TP_LOGRADOURO, ID_MUNICIPIO = :ID_MUNICIPIO, DS_LOGRADOURO = :DS_LOGRADOURO,"
                " NR_ENDERECO = :NR_ENDERECO, BAIRRO = :BAIRRO, COMPLEMENTO = :COMPLEMENTO, CEP = :CEP,"
                " ID_LOGRA = :ID_LOGRA, TP_END_ESCOLHA = :TP_END_ESCOLHA where ID_ENDERECO = :ID_ENDERECO"));
        }
        // A complement shorter than the register's three characters is
        // padded so that it still reads as one.
        QVariant complemento = QVariant(QMetaType::fromType<QString>());
        // The length is measured on the trimmed text, but the dots are added to the text as typed:
        // "AB" becomes "AB...", while "Apt" stays as it is. A complement of blanks alone is
        // written as null.
        if (!linha.Complemento.trimmed().isEmpty())
            complemento = linha.Complemento.trimmed().size() < 3 ? linha.Complemento + QStringLiteral("...")
                                                                   : linha.Complemento;
        // Both statements use the same thirteen parameter names, so one set of bindings serves the
        // insert and the update. A column added to one statement must be added to the other as
        // well.
        consulta.Vincular(QStringLiteral("ID_ENDERECO"), id);
        consulta.Vincular(QStringLiteral("ID_PESSOA"), linha.IDPessoa);
        consulta.Vincular(QStringLiteral("PRINCIPAL"), linha.Principal);
        consulta.Vincular(QStringLiteral("ENTREGA"), linha.Entrega);
        consulta.Vincular(QStringLiteral("ID_TP_LOGRADOURO"), PessoasInteiroOuNulo(linha.IDTPLogradouro, -1));
        consulta.Vincular(QStringLiteral("ID_MUNICIPIO"), PessoasPositivoOuNulo(linha.IDMunicipio));
        consulta.Vincular(QStringLiteral("DS_LOGRADOURO"), TextoOuNulo(linha.DSLogradouro));
        consulta.Vincular(QStringLiteral("NR_ENDERECO"), TextoOuNulo(linha.NREndereco));
        consulta.Vincular(QStringLiteral("BAIRRO"), TextoOuNulo(linha.Bairro));
        consulta.Vincular(QStringLiteral("COMPLEMENTO"), complemento);
        consulta.Vincular(QStringLiteral("CEP"), TextoOuNulo(linha.CEP));
        consulta.Vincular(QStringLiteral("ID_LOGRA"), PessoasPositivoOuNulo(linha.IDLogra));
        consulta.Vincular(QStringLiteral("TP_END_ESCOLHA"), linha.TPEndEscolha);
        if (insercao)
            consulta.Executar();
        else
            consulta.ExecutarUmaLinha();
        // Set after the statement has succeeded, so a failed insert leaves -1; an update leaves -1
        // too.
        if (insercao)
            FIdEnderecoNew = id;
    } catch (const EKoltErro &e) {
        return PessoasMensagemErro(insercao ? QStringLiteral("Inserir") : QStringLiteral("Editar"),
                                   QStringLiteral(" Endereço. Com a Mensagem:"), e.Mensagem());
    }
    // The address just saved now serves for delivery, so a separate delivery row is superfluous.
    // It runs after the save: a text returned from here means the address was written but the
    // clean-up failed, and the caller's transaction has to decide about both.
    if (linha.Principal == 1 && linha.Entrega == 1)
        return deleteEndEntrega(linha.IDPessoa);
    return QString();
}

// Looks for PRINCIPAL 0 with ENTREGA 1, so an address that is main and delivery at once is not
// touched. Having no such row counts as success. One row is removed per call, the one with the
// lowest id.
QString TdmRojEndereco::deleteEndEntrega(int idPessoa)
{
    try {
        // The search loads its row into an object of its own, so it does not replace an address
        // already loaded in another one.
        TdmRojEndereco entrega;
        if (entrega.startVwEndereco(idPessoa, 0, false, 1))
            DeleteEndereco(entrega.getValueFieldEndereco(QStringLiteral("ID_ENDERECO")).toInt());
    } catch (const EKoltErro &e) {
        // Left in place, the person would keep two delivery addresses.
        return QStringLiteral("Erro ao excluir o Endereço de Entrega. Com a Mensagem:\r\rErro: ") + e.Mensagem();
    }
    return QString();
}

// Errors are not caught here; deleteEndEntrega turns them into its text, and another caller must
// be ready for the exception.
void TdmRojEndereco::DeleteEndereco(int idEndereco)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from ROJ_ENDERECO where ID_ENDERECO = :IDEND"));
    consulta.Vincular(QStringLiteral("IDEND"), idEndereco);
    consulta.Executar();
}

QString TdmRojEndereco::getTPLogradouro(int idTpLogradouro)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DS_TP_LOGRADOURO from ROJ_TP_LOGRADOURO where ID_TP_LOGRADOURO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idTpLogradouro);
    return PessoasTexto(consulta.ValorUnico());
}

// Gives the municipality and its state as one text, such as "Natal/RN". An id below 1 or an
// unknown one gives an empty text, the former without a query. The left join keeps a municipality
// without a state, which then ends in the slash.
QString TdmRojEndereco::getDsMunicipio(int idMunicipio)
{
    if (idMunicipio < 1)
        return QString();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select M.DS_MUNICIPIO, E.UF from ROJ_MUNICIPIO M"
                                     " left join ROJ_ESTADO E on E.ID_ESTADO = M.ID_ESTADO"
                                     " where M.ID_MUNICIPIO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idMunicipio);
    consulta.Executar();
    if (!consulta.Proximo())
        return QString();
    // The cut applies to the whole text, so a very long name loses its state first: 60 characters
    // plus "/RN" make exactly 63 and fit, while 62 leave room for the slash alone.
    return (PessoasTexto(consulta.Valor(0)).trimmed() + QStringLiteral("/") + PessoasTexto(consulta.Valor(1)).trimmed())
        .left(63);
}

// The inner join finds no row for a municipality without a state, where getDsMunicipio would still
// give the name.
QString TdmRojEndereco::getUF(int idMunicipio)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.UF from ROJ_MUNICIPIO M join ROJ_ESTADO E on E.ID_ESTADO = M.ID_ESTADO"
                                     " where M.ID_MUNICIPIO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idMunicipio);
    return PessoasTexto(consulta.ValorUnico()).trimmed();
}
