/*
 * Keeps the user rows, their passwords and their integrity values, and reads the employee data
 * linked to them. Writes run their name checks first, then change the row, call SetCRC and audit
 * inside one transaction. SetCRC reads the row back instead of using the caller's object, because
 * the value also covers the code given by the database and the stored password. CheckPassword goes
 * the other way: it loads the row, verifies that value and only then compares the password. The
 * methods share the inherited quMyQuery, so a result must be read out before another method is
 * called.
 */
#include "FactoryUsuario.h"

#include "Criptografia.h"

namespace {

const QString usr_Reservado = QStringLiteral("KORVANE");

bool usr_NomeReservado(const QString &nome)
{
    // Matches the word anywhere in the name and in any case, so a prefix, a suffix or lower case
    // makes no difference.
    return nome.contains(usr_Reservado, Qt::CaseInsensitive);
}

// A login name longer than the column cannot be in the table; it is bound
// as null, which matches nothing (Firebird refuses a longer value).
QVariant usr_NomeParaComparar(const QString &nome)
{
    // The case arises in validaUsrKorvane, which puts the 8 characters "KORVANE." before the name:
    // a name of 7 gives 15 and is compared, a name of 8 gives 16 and becomes null.
    if (nome.size() > MaximoNomeUsuario)
        return QVariant(QMetaType(QMetaType::QString));
    return nome;
}

// A login name becomes a file name (the user's settings file, among
// others): "/", "\\" and control characters are refused in a new one. Names kept before this rule keep working; they are only reduced to
// a safe file name where they become one.
void usr_ConferirCaracteresNome(const QString &nome)
{
    for (const QChar c : nome) {
        // The category test also covers the control characters U+0080 to U+009F, which the two
        // numeric tests leave out. An empty name passes here and is refused by ValidateVo.
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f
            || c.category() == QChar::Other_Control)
            throw EFactoryUsuarioPropertyInvalidValue(
                QStringLiteral("O login não pode conter \"/\", \"\\\" nem caracteres de controle."));
    }
}

// LerUsuario reads these columns by position, so their order must change together with its
// indexes. The trailing space lets callers append their WHERE directly.
const QString usr_SelectUsuario = QStringLiteral(
    "SELECT CODIGO_USUARIO, NOME, NOME_COMPLETO, SENHA, INTRUSO, CRC "
    "FROM UVE_USUARIOS ");

} // namespace

// ---- Value object

void TvoUVE_Usuario::clear()
{
    FCodigo_Usuario = 0;
    FSenha.clear();
    FCRC = 0;
    FNome_Completo.clear();
    FNome.clear();
    // An empty state is not one of those ValidateVo accepts, so a cleared object needs SetIntruso
    // before it can be written.
    FIntruso.clear();
}

void TvoUVE_Usuario::SetNome_Completo(const QString &valor)
{
    FNome_Completo = valor.left(MaximoNomeCompletoUsuario);
}

void TvoUVE_Usuario::SetNome(const QString &valor)
{
    // Upper case comes first because it can lengthen the text; the cut then has the last word on
    // the 15 characters.
    FNome = valor.toUpper().left(MaximoNomeUsuario);
}

// ---- Writing users

void TFactoryUsuario::AddUsuario(TvoUVE_Usuario &vo)
{
    // The three checks run before the transaction opens, so each failure keeps its own type and
    // message instead of turning into the one thrown by the catch below.
    usr_ConferirCaracteresNome(vo.Nome());
    QString mensagem;
    if (validaUsrKorvane(mensagem, vo.Nome()))
        throw EFactoryUsuarioAddUsuario(mensagem);
    ValidateVo(vo);

    // SENHA "0" is the old form's "no password": nothing matches it until
    // SetPassword keeps one.
    StartTransaction();
    try {
        quMyQuery.Preparar(QStringLiteral(
            "INSERT INTO UVE_USUARIOS (NOME, NOME_COMPLETO, SENHA, INTRUSO, CRC) "
            "VALUES (:NOME, :NOME_COMPLETO, :SENHA, :INTRUSO, :CRC)"));
        quMyQuery.Vincular(QStringLiteral("NOME"), vo.Nome());
        quMyQuery.Vincular(QStringLiteral("NOME_COMPLETO"), vo.Nome_Completo());
        quMyQuery.Vincular(QStringLiteral("SENHA"), QStringLiteral("0"));
        quMyQuery.Vincular(QStringLiteral("INTRUSO"), vo.Intruso());
        // Holds the place until SetCRC below: the value covers the user's code, which does not
        // exist before the insert.
        quMyQuery.Vincular(QStringLiteral("CRC"), 0);
        quMyQuery.Executar();

        // Copied because the search clears vo before filling it; the audit text still needs the
        // name. After the search vo holds the stored row, with its new code.
        const QString nome = vo.Nome();
        FindUsuarioByNome(nome, vo);
        SetCRC(vo.Codigo_Usuario());
        objAuditoria.Auditar(QStringLiteral("Criou o Usuario: %1 de Código [%2].")
                                 .arg(nome, QString::number(vo.Codigo_Usuario())));
        Commit();
    } catch (const EKoltErro &) {
        Rollback();
        throw EFactoryUsuarioAddUsuario(QStringLiteral("Usuário já cadastrado."));
    }
}

void TFactoryUsuario::UpdateUsuario(int codigo, const TvoUVE_Usuario &vo)
{
    const QString reservado = QStringLiteral("Usuário reservado do sistema não pode ser modificado");
    // The requested name is tested first, which needs no query; the stored name is tested once the
    // row has been read.
    if (usr_NomeReservado(vo.Nome()))
        throw EFactoryUsuarioAddUsuario(reservado);
    ValidateVo(vo);
    // Nor is a support user renamed into an ordinary one.
    TvoUVE_Usuario gravado;
    FindUsuarioByCodigo(codigo, gravado);
    if (usr_NomeReservado(gravado.Nome()))
        throw EFactoryUsuarioAddUsuario(reservado);
    // A new name follows the rule for new names; the kept one stays as it is.
    if (vo.Nome() != gravado.Nome())
        usr_ConferirCaracteresNome(vo.Nome());

    StartTransaction();
    try {
        quMyQuery.Preparar(QStringLiteral(
            "UPDATE UVE_USUARIOS SET NOME = :NOME, NOME_COMPLETO = :NOME_COMPLETO, "
            "INTRUSO = :INTRUSO, CRC = :CRC "
            "WHERE CODIGO_USUARIO = :CODIGO_USUARIO"));
        quMyQuery.Vincular(QStringLiteral("NOME"), vo.Nome());
        quMyQuery.Vincular(QStringLiteral("NOME_COMPLETO"), vo.Nome_Completo());
        quMyQuery.Vincular(QStringLiteral("INTRUSO"), vo.Intruso());
        quMyQuery.Vincular(QStringLiteral("CRC"), 0);
        quMyQuery.Vincular(QStringLiteral("CODIGO_USUARIO"), codigo);
        quMyQuery.ExecutarUmaLinha();

        // Recomputed from the row because SENHA is part of the value but is not written by this
        // update; the password in vo may differ from the stored one.
        SetCRC(codigo);
        objAuditoria.Auditar(QStringLiteral("Alterou o Usuario: %1 de Código [%2].")
                                 .arg(vo.Nome(), QString::number(codigo)));
        Commit();
    } catch (const EKoltErro &) {
        Rollback();
        throw EFactoryUsuarioAddUsuario(QStringLiteral("ERRO ao Atualizar o Usuario."));
    }
}

// ---- Reading users

void TFactoryUsuario::LerUsuario(TvoUVE_Usuario &vo)
{
    // Expects quMyQuery to stand on a row of usr_SelectUsuario. Name and full name pass through
    // the setters, so the integrity value is later computed over the upper-cased and cut texts. A
    // null SENHA becomes an empty text and a null CRC becomes 0.
    vo.SetCodigo_Usuario(quMyQuery.Valor(0).toInt());
    vo.SetNome(quMyQuery.Valor(1).toString());
    vo.SetNome_Completo(quMyQuery.Valor(2).toString());
    vo.SetSenha(quMyQuery.Valor(3).toString());
    vo.SetIntruso(quMyQuery.Valor(4).toString());
    vo.SetCRC(quMyQuery.Valor(5).toInt());
}

void TFactoryUsuario::FindUsuarioByCodigo(int codigo, TvoUVE_Usuario &vo)
{
    vo.clear();
    // 0 is the code of a cleared object, so it is answered without a query.
    if (codigo == 0)
        return;
    try {
        quMyQuery.Preparar(usr_SelectUsuario + QStringLiteral("WHERE (CODIGO_USUARIO = :CODIGO)"));
        quMyQuery.Vincular(QStringLiteral("CODIGO"), codigo);
        quMyQuery.Executar();
        if (quMyQuery.Proximo())
            LerUsuario(vo);
    } catch (const EKoltErro &) {
        throw EFactoryUsuarioFindUsuarioByCodigo(
            QStringLiteral("ERRO ao procurar o usuario de codigo [%1].").arg(codigo));
    }
}

void TFactoryUsuario::FindUsuarioByNome(const QString &nome, TvoUVE_Usuario &vo)
{
    vo.clear();
    const QString nomeMaiusculo = nome.toUpper();
    // A long name is not cut as SetNome would do: 16 characters must not find the user whose name
    // is the first 15.
    if (nomeMaiusculo.isEmpty() || nomeMaiusculo.size() > MaximoNomeUsuario)
        return;
    try {
        quMyQuery.Preparar(usr_SelectUsuario + QStringLiteral("WHERE (NOME = :NOME)"));
        quMyQuery.Vincular(QStringLiteral("NOME"), nomeMaiusculo);
        quMyQuery.Executar();
        if (quMyQuery.Proximo())
            LerUsuario(vo);
    } catch (const EKoltErro &) {
        // A failed search leaves the object as far as it was filled.
    }
}

int TFactoryUsuario::GetCodigoUsuario(const QString &nome)
{
    const QString nomeMaiusculo = nome.toUpper();
    // Answered here because Firebird would refuse the longer value, and the caller would get an
    // exception instead of "no such user".
    if (nomeMaiusculo.size() > MaximoNomeUsuario)
        return -1;
    try {
        quMyQuery.Preparar(QStringLiteral("SELECT CODIGO_USUARIO FROM UVE_USUARIOS WHERE (NOME = :NOME) $$rows(1)$$"));
        quMyQuery.Vincular(QStringLiteral("NOME"), nomeMaiusculo);
        quMyQuery.Executar();
        if (!quMyQuery.Proximo())
            return -1;
        return quMyQuery.Valor(0).toInt();
    } catch (const EKoltErro &) {
        throw EFactoryUsuarioGetUsuario(QStringLiteral("ERRO AO BUSCAR CODIGO DO USUARIO"));
    }
}

// ---- Integrity value

QStringList TFactoryUsuario::CamposCRC(const TvoUVE_Usuario &vo)
{
    // Code 0 gives "" and code 12 gives "12". Creating and checking both take their list from
    // here, so a change in order, number or form of the fields makes the values already stored
    // stop matching.
    const QString codigo = vo.Codigo_Usuario() == 0 ? QString() : QString::number(vo.Codigo_Usuario());
    return {codigo, vo.Nome(), vo.Nome_Completo(), vo.Senha(), vo.Intruso()};
}

int TFactoryUsuario::CriarCRC(const TvoUVE_Usuario &vo) const
{
    return GerarCRC(CamposCRC(vo), 0);
}

bool TFactoryUsuario::VerificarCRC(const TvoUVE_Usuario &vo) const
{
    // Compares against the CRC held in the object, so vo must be as loaded: a field changed after
    // reading makes the check fail.
    return ChecarCRC(CamposCRC(vo), vo.CRC());
}

void TFactoryUsuario::SetCRC(int codigo)
{
    try {
        TvoUVE_Usuario vo;
        // Must come before the Preparar below, since it uses the same quMyQuery for its own
        // SELECT. Inside the caller's transaction it sees the values just written.
        FindUsuarioByCodigo(codigo, vo);
        quMyQuery.Preparar(QStringLiteral("UPDATE UVE_USUARIOS SET CRC = :CRC WHERE CODIGO_USUARIO = :CODIGO"));
        quMyQuery.Vincular(QStringLiteral("CRC"), CriarCRC(vo));
        quMyQuery.Vincular(QStringLiteral("CODIGO"), codigo);
        quMyQuery.ExecutarUmaLinha();
    } catch (const EKoltErro &) {
        throw EFactoryUsuarioSetCRC(QStringLiteral("Erro ao atribuir o CRC ao usuario."));
    }
}

// ---- Passwords

void TFactoryUsuario::SetPassword(int codigo, const QString &senha)
{
    // Stays outside the try so that the empty-password failure reaches the caller as it is, before
    // any transaction is open.
    ExigirSenhaPreenchida(senha);
    StartTransaction();
    try {
        const QString armazenada = GerarSenhaArmazenada(senha);
        quMyQuery.Preparar(QStringLiteral("UPDATE UVE_USUARIOS SET SENHA = :SENHA WHERE CODIGO_USUARIO = :CODIGO"));
        quMyQuery.Vincular(QStringLiteral("SENHA"), armazenada);
        quMyQuery.Vincular(QStringLiteral("CODIGO"), codigo);
        quMyQuery.ExecutarUmaLinha();
        objAuditoria.Auditar(QStringLiteral("Gerou senha para o Usuario de Código [%1].").arg(codigo));
        // SENHA is covered by the integrity value: with the old one left in place, CheckPassword
        // would raise for this user instead of comparing the password. It has to follow the
        // UPDATE, because it reads the new SENHA from the row.
        SetCRC(codigo);
        Commit();
    } catch (const EKoltErro &) {
        Rollback();
        throw EFactoryUsuarioSetPassword(QStringLiteral("Erro ao atribuir uma senha ao usuario."));
    }
}

bool TFactoryUsuario::CheckPassword(int codigo, const QString &senha)
{
    const QString falha = QStringLiteral("Erro ao verificar a senha do usuario.");
    TvoUVE_Usuario vo;
    try {
        FindUsuarioByCodigo(codigo, vo);
    } catch (const EKoltErro &) {
        throw EFactoryUsuarioCheckPassword(falha);
    }
    // Tested before the password, so that false means only a wrong password, while an altered row
    // or a failed read raises.
    if (!VerificarCRC(vo))
        throw EFactoryUsuarioCheckPassword(falha);
    return ChecarSenhaArmazenada(senha, vo.Senha());
}

// ---- Checks

void TFactoryUsuario::ValidateVo(const TvoUVE_Usuario &vo) const
{
    if (vo.Nome().trimmed().isEmpty())
        throw EFactoryUsuarioPropertyIsEmpty(QStringLiteral("'NOME' não pode ficar vazio."));
    if (vo.Nome_Completo().trimmed().isEmpty())
        throw EFactoryUsuarioPropertyIsEmpty(QStringLiteral("'NOME_COMPLETO' não pode ficar vazio."));
    // "R" (blocked by the personnel register) is kept when a blocked user
    // is edited: the block is the personnel module's, not this window's.
    static const QStringList estados = {QStringLiteral("B"), QStringLiteral("F"), QStringLiteral("I"),
                                        QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("S")};
    // The comparison is exact: lower case, an empty text or added spaces are refused.
    if (!estados.contains(vo.Intruso()))
        throw EFactoryUsuarioPropertyInvalidValue(QStringLiteral("[INTRUSO] só pode ser 'S', 'N', 'I' ou 'B'."));
}

bool TFactoryUsuario::validaUsrKorvane(QString &mensagem, const QString &nome)
{
    // Settled without a query. It also means that a reserved name found below can only have
    // matched the second condition, the prefixed form.
    if (usr_NomeReservado(nome)) {
        mensagem = QStringLiteral("Usuário KORVANE é reservado para o sistema.");
        return true;
    }
    // The support user of the same bare name logs in by that name too.
    quMyQuery.Preparar(QStringLiteral("SELECT NOME FROM UVE_USUARIOS WHERE NOME = :NOME OR NOME = :USR_KORVANE"));
    quMyQuery.Vincular(QStringLiteral("NOME"), usr_NomeParaComparar(nome));
    // For the name "ABC" the second value is "KORVANE.ABC", 11 characters, so both forms are
    // searched at once.
    quMyQuery.Vincular(QStringLiteral("USR_KORVANE"), usr_NomeParaComparar(usr_Reservado + u'.' + nome));
    quMyQuery.Executar();
    if (!quMyQuery.Proximo())
        return false;
    const QString achado = quMyQuery.Valor(0).toString();
    // The row found decides the message: an ordinary name is the requested one already in use, a
    // reserved one is the support user who logs in by it.
    if (!usr_NomeReservado(achado)) {
        mensagem = QStringLiteral("Usuário já cadastrado no sistema");
        return true;
    }
    mensagem = QStringLiteral("Usuário (%1) já está sendo utilizado pelo usuário %2").arg(nome, achado);
    return true;
}

// ---- Link to the personnel register

int TFactoryUsuario::GetChapa(int codigo)
{
    quMyQuery.Preparar(QStringLiteral("SELECT CHAPA FROM UVE_USUARIO_COMPLEMENTO WHERE CODIGO_USUARIO = :CHAVE"));
    quMyQuery.Vincular(QStringLiteral("CHAVE"), codigo);
    quMyQuery.Executar();
    // A user without a complement row and one whose CHAPA is null both give -1.
    if (!quMyQuery.Proximo() || quMyQuery.Valor(0).isNull())
        return -1;
    return quMyQuery.Valor(0).toInt();
}

QString TFactoryUsuario::LerTextoComplemento(const QString &sql, int chave)
{
    // The SQL must hold the marker :CHAVE and return the wanted text in its first column. No row
    // and a null column both give an empty text, so the caller cannot tell them apart. Database
    // errors pass through unchanged.
    quMyQuery.Preparar(sql);
    quMyQuery.Vincular(QStringLiteral("CHAVE"), chave);
    quMyQuery.Executar();
    if (!quMyQuery.Proximo())
        return QString();
    return quMyQuery.Valor(0).toString();
}

QString TFactoryUsuario::GetDocumento(int codigo)
{
    // The key is the user's code here, while the two methods below take the staff number that
    // GetChapa returns.
    return LerTextoComplemento(
        QStringLiteral("SELECT DOCUMENTO FROM UVE_USUARIO_COMPLEMENTO WHERE (CODIGO_USUARIO = :CHAVE)"), codigo);
}

QString TFactoryUsuario::GetNome(int chapa)
{
    return LerTextoComplemento(QStringLiteral("SELECT C001 FROM HUL_CADASTRO_FUNCIONARIOS WHERE (C000 = :CHAVE)"),
                               chapa);
}

QString TFactoryUsuario::GetRHDocumento(int chapa)
{
    return LerTextoComplemento(QStringLiteral("SELECT C031 FROM HUL_CADASTRO_FUNCIONARIOS WHERE (C000 = :CHAVE)"),
                               chapa);
}
