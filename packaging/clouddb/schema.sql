-- Quillory's cloud database on PostgreSQL (15 or later).
--
-- A server administrator applies this file once, as the owner of the
-- database that is to hold the users' data:
--
--     psql -v ON_ERROR_STOP=1 -d DATABASE -f schema.sql
--
-- and then gives every Quillory user a login role of their own in the group
-- role quillory_user:
--
--     CREATE ROLE alice LOGIN PASSWORD '...' IN ROLE quillory_user;
--
-- Every row belongs to the role that wrote it (column owner), and row-level
-- security lets a role see and change only its own rows, whatever SQL it
-- sends. The tables are owned by the administrator, so the policies hold for
-- every user role. An optional byte limit per role lives in
-- quillory.quotas, which only the administrator writes; what each role
-- stores is counted in quillory.usage.

BEGIN;

DO $$
BEGIN
    CREATE ROLE quillory_user NOLOGIN;
EXCEPTION WHEN duplicate_object THEN
    NULL;
END
$$;

CREATE SCHEMA quillory;
REVOKE ALL ON SCHEMA quillory FROM PUBLIC;
GRANT USAGE ON SCHEMA quillory TO quillory_user;

-- One sequence for the whole server: every change of a record, and every
-- deletion, takes the next number, so "changes since N" is one range scan.
CREATE SEQUENCE quillory.change_seq;
-- A zone made again after a removal is another incarnation: change tokens of
-- the earlier one no longer apply.
CREATE SEQUENCE quillory.zone_incarnation;
CREATE SEQUENCE quillory.asset_id;

CREATE TABLE quillory.zones (
    owner       name        NOT NULL DEFAULT current_user,
    zone_name   text        NOT NULL CHECK (length(zone_name) BETWEEN 1 AND 255),
    incarnation bigint      NOT NULL DEFAULT nextval('quillory.zone_incarnation'),
    created_at  timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (owner, zone_name)
);

-- Zones their owner removed: asking for one of them says so, rather than
-- "not found".
CREATE TABLE quillory.removed_zones (
    owner      name        NOT NULL DEFAULT current_user,
    zone_name  text        NOT NULL,
    removed_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (owner, zone_name)
);

CREATE TABLE quillory.records (
    owner       name        NOT NULL DEFAULT current_user,
    zone_name   text        NOT NULL,
    record_name text        NOT NULL CHECK (length(record_name) BETWEEN 1 AND 255),
    record_type text        NOT NULL CHECK (length(record_type) BETWEEN 1 AND 255),
    -- field name -> {"string": ...} | {"int64": ...} | {"double": ...}
    --             | {"date": ISO-8601} | {"asset": {"id": ..., "size": ...}}
    fields      jsonb       NOT NULL DEFAULT '{}',
    change_seq  bigint      NOT NULL DEFAULT nextval('quillory.change_seq'),
    modified_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (owner, zone_name, record_name),
    FOREIGN KEY (owner, zone_name) REFERENCES quillory.zones ON DELETE CASCADE
);
CREATE INDEX records_changes ON quillory.records (owner, zone_name, change_seq);

-- Deleted records, so that other devices learn of the deletion.
CREATE TABLE quillory.tombstones (
    owner       name   NOT NULL DEFAULT current_user,
    zone_name   text   NOT NULL,
    record_name text   NOT NULL,
    record_type text   NOT NULL,
    change_seq  bigint NOT NULL DEFAULT nextval('quillory.change_seq'),
    PRIMARY KEY (owner, zone_name, record_name),
    FOREIGN KEY (owner, zone_name) REFERENCES quillory.zones ON DELETE CASCADE
);
CREATE INDEX tombstones_changes ON quillory.tombstones (owner, zone_name, change_seq);

-- File assets of records, stored in chunks so that an hour of audio streams
-- through in pieces and never has to sit in memory whole.
CREATE TABLE quillory.assets (
    owner       name   NOT NULL DEFAULT current_user,
    asset_id    bigint NOT NULL DEFAULT nextval('quillory.asset_id'),
    zone_name   text   NOT NULL,
    record_name text   NOT NULL,
    size        bigint NOT NULL CHECK (size >= 0),
    PRIMARY KEY (owner, asset_id),
    FOREIGN KEY (owner, zone_name) REFERENCES quillory.zones ON DELETE CASCADE
);
CREATE INDEX assets_of_record ON quillory.assets (owner, zone_name, record_name);

CREATE TABLE quillory.asset_chunks (
    owner    name    NOT NULL DEFAULT current_user,
    asset_id bigint  NOT NULL,
    chunk_no integer NOT NULL CHECK (chunk_no >= 0),
    data     bytea   NOT NULL,
    PRIMARY KEY (owner, asset_id, chunk_no),
    FOREIGN KEY (owner, asset_id) REFERENCES quillory.assets ON DELETE CASCADE
);
-- Audio does not compress; storing it as is saves the attempt.
ALTER TABLE quillory.asset_chunks ALTER COLUMN data SET STORAGE EXTERNAL;

CREATE TABLE quillory.quotas (
    role      name   PRIMARY KEY,
    max_bytes bigint NOT NULL CHECK (max_bytes >= 0)
);

-- Row-level security: a role sees and writes its own rows only.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['zones', 'removed_zones', 'records', 'tombstones', 'assets',
                             'asset_chunks']
    LOOP
        EXECUTE format('ALTER TABLE quillory.%I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('ALTER TABLE quillory.%I FORCE ROW LEVEL SECURITY', t);
        EXECUTE format('CREATE POLICY own_rows ON quillory.%I FOR ALL TO PUBLIC '
                       'USING (owner = current_user) WITH CHECK (owner = current_user)', t);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON quillory.%I TO quillory_user',
                       t);
    END LOOP;
END
$$;

ALTER TABLE quillory.quotas ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_quota ON quillory.quotas FOR SELECT TO PUBLIC USING (role = current_user);
GRANT SELECT ON quillory.quotas TO quillory_user;

GRANT USAGE ON SEQUENCE quillory.change_seq, quillory.zone_incarnation, quillory.asset_id
    TO quillory_user;

-- What each role stores, in bytes: its records' names, types and fields,
-- its assets and their chunks, and its deletion marks. One row per role,
-- kept by triggers in the same transaction as every write (a role cannot
-- change it itself), so it is always the sum of what the role keeps.
-- Every write takes the row's lock first and keeps it to the end of its
-- transaction, so two sessions of one role never both fit their writes into
-- the same free space. bytes_at_start is what the role stored when the
-- transaction holding the lock (xact) first touched the row, max_bytes the
-- role's quota then.
CREATE TABLE quillory.usage (
    owner          name   PRIMARY KEY,
    bytes          bigint NOT NULL DEFAULT 0,
    bytes_at_start bigint NOT NULL DEFAULT 0,
    max_bytes      bigint,
    xact           xid8
);
ALTER TABLE quillory.usage ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_usage ON quillory.usage FOR SELECT TO PUBLIC USING (owner = current_user);
GRANT SELECT ON quillory.usage TO quillory_user;

-- The bytes a row of one of the counted tables stands for.
CREATE FUNCTION quillory.row_bytes(tab name, r record) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
BEGIN
    IF tab = 'records' THEN
        RETURN octet_length(r.record_name) + octet_length(r.record_type)
               + octet_length(r.fields::text);
    ELSIF tab = 'assets' THEN
        RETURN octet_length(r.zone_name) + octet_length(r.record_name) + 16;
    ELSIF tab = 'asset_chunks' THEN
        RETURN octet_length(r.data);
    ELSE
        RETURN octet_length(r.record_name) + octet_length(r.record_type);
    END IF;
END
$$;

CREATE FUNCTION quillory.count_usage() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    delta bigint := 0;
    who name;
    quota bigint;
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        who := OLD.owner;
        delta := delta - quillory.row_bytes(TG_TABLE_NAME, OLD);
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        who := NEW.owner;
        delta := delta + quillory.row_bytes(TG_TABLE_NAME, NEW);
    END IF;
    SELECT max_bytes INTO quota FROM quillory.quotas WHERE role = who;
    INSERT INTO quillory.usage AS u (owner, bytes, bytes_at_start, max_bytes, xact)
        VALUES (who, delta, 0, quota, pg_current_xact_id())
        ON CONFLICT (owner) DO UPDATE
        SET bytes = u.bytes + delta,
            bytes_at_start = CASE WHEN u.xact = pg_current_xact_id() THEN u.bytes_at_start
                                  ELSE u.bytes END,
            max_bytes = quota,
            xact = pg_current_xact_id();
    RETURN NULL;
END
$$;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['records', 'assets', 'asset_chunks', 'tombstones']
    LOOP
        EXECUTE format('CREATE TRIGGER counted AFTER INSERT OR UPDATE OR DELETE ON quillory.%I '
                       'FOR EACH ROW EXECUTE FUNCTION quillory.count_usage()', t);
    END LOOP;
END
$$;

-- A transaction that leaves its role storing more than the role's quota,
-- and more than before it, fails as a whole (SQLSTATE 53400, configuration
-- limit exceeded); one that frees space always passes. Checked when the
-- transaction commits, so a record whose asset is replaced counts only what
-- it keeps in the end (or at once, should a session ask for its checks at
-- once). Only a change that goes over the quota queues a check.
CREATE FUNCTION quillory.enforce_quota() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    u quillory.usage;
BEGIN
    SELECT * INTO u FROM quillory.usage WHERE owner = NEW.owner;
    IF u.bytes > u.max_bytes AND u.bytes > u.bytes_at_start THEN
        RAISE EXCEPTION 'quota of % bytes exceeded', u.max_bytes USING ERRCODE = '53400';
    END IF;
    RETURN NULL;
END
$$;
CREATE CONSTRAINT TRIGGER within_quota AFTER INSERT OR UPDATE ON quillory.usage
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW
    WHEN (NEW.bytes > NEW.max_bytes AND NEW.bytes > NEW.bytes_at_start)
    EXECUTE FUNCTION quillory.enforce_quota();

-- Which server and database this is, so that a client notices when the same
-- account name points somewhere else. Runs as the administrator, since the
-- control data is not readable by ordinary roles.
CREATE FUNCTION quillory.server_identity() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT (SELECT system_identifier::text FROM pg_control_system()) || '/' || current_database()
$$;
REVOKE ALL ON FUNCTION quillory.server_identity() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION quillory.server_identity() TO quillory_user;
REVOKE ALL ON FUNCTION quillory.enforce_quota(), quillory.count_usage(),
    quillory.row_bytes(name, record) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION quillory.enforce_quota(), quillory.count_usage(),
    quillory.row_bytes(name, record) TO quillory_user;

COMMIT;
