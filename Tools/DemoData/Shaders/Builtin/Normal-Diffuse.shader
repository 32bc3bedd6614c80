// A texture tinted by a colour, lit per pixel by the main directional light, per vertex by
// the spherical-harmonics ambient and up to four vertex lights (ForwardBase), and by one more
// light per additive pass (ForwardAdd: directional, point and spot lights, with or without a
// cookie). Both passes darken what the light's shadow map hides (the main directional light's
// and a directional or spot light's map compared in the shader or on sampling, a point light's
// cube of distances); the ShadowCaster pass writes the object into those maps. A fixed-function
// vertex-lit subshader serves where programs cannot run.
Shader "Diffuse" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		LOD 200
		Pass {
			Name "FORWARD"
			Tags { "LightMode" = "ForwardBase" }
			Program "vp" {
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define SHADOWS_SCREEN 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define SHADOWS_SCREEN 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define VERTEXLIGHT_ON 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define VERTEXLIGHT_ON 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define LIGHTMAP_OFF 1
#define VERTEXLIGHT_ON 1
#define SHADOWS_SCREEN 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
#ifdef VERTEXLIGHT_ON
uniform highp vec4 orbel_4LightPosX0;
uniform highp vec4 orbel_4LightPosY0;
uniform highp vec4 orbel_4LightPosZ0;
uniform highp vec4 orbel_4LightAtten0;
uniform highp vec4 orbel_LightColor0;
uniform highp vec4 orbel_LightColor1;
uniform highp vec4 orbel_LightColor2;
uniform highp vec4 orbel_LightColor3;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  xlv_NORMAL = n;
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  highp vec3 light = sh;
#ifdef VERTEXLIGHT_ON
  highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
  highp vec4 toX = orbel_4LightPosX0 - worldPos.x;
  highp vec4 toY = orbel_4LightPosY0 - worldPos.y;
  highp vec4 toZ = orbel_4LightPosZ0 - worldPos.z;
  highp vec4 lengthSq = toX * toX + toY * toY + toZ * toZ;
  highp vec4 ndotl = max (vec4 (0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt (max (lengthSq, vec4 (1e-6))));
  highp vec4 diff = ndotl / (1.0 + lengthSq * orbel_4LightAtten0);
  light += orbel_LightColor0.rgb * diff.x + orbel_LightColor1.rgb * diff.y + orbel_LightColor2.rgb * diff.z + orbel_LightColor3.rgb * diff.w;
#endif
  xlv_LIGHT = light;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHT;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4 (albedo.rgb * (_LightColor0.rgb * (ndotl * ShadowAttenuation ()) + xlv_LIGHT), albedo.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" } SetTexture 0 [_MainTex] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" } SetTexture 0 [_MainTex] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "VERTEXLIGHT_ON" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES3" }
			}
		}
		Pass {
			Name "FORWARD_ADD"
			Tags { "LightMode" = "ForwardAdd" }
			ZWrite Off
			Blend One One
			Fog { Color (0, 0, 0, 0) }
			Program "vp" {
				SubProgram "gles " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#define POINT 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define POINT 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#define DIRECTIONAL 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#define SPOT 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define SPOT 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "POINT_COOKIE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#define POINT_COOKIE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "POINT_COOKIE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define POINT_COOKIE 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL_COOKIE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#define DIRECTIONAL_COOKIE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL_COOKIE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define DIRECTIONAL_COOKIE 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SPOT" "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#define SPOT 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "POINT" "SHADOWS_CUBE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES
#define POINT 1
#define SHADOWS_CUBE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_NORMAL;
varying highp vec3 xlv_LIGHTDIR;
varying highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
varying highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
varying highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture2D (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture2D (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = textureCube (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture2D (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  gl_FragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "POINT" "SHADOWS_CUBE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
					Vector 2 [_WorldSpaceLightPos0]
					Vector 3 [_LightColor0]
					Matrix 0 [_LightMatrix0]
"!!GLES3
#version 300 es
#define POINT 1
#define SHADOWS_CUBE 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec3 xlv_NORMAL;
out highp vec3 xlv_LIGHTDIR;
out highp vec4 xlv_LIGHTCOORD;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
out highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
out highp vec3 xlv_WORLDPOS;
#endif
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 worldPos = _Object2World * _glesVertex;
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz;
#else
  xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz;
#endif
  xlv_LIGHTCOORD = _LightMatrix0 * worldPos;
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  xlv_SHADOWCOORD = _World2Shadow * (_Object2World * _glesVertex);
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
#endif
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec3 xlv_NORMAL;
in highp vec3 xlv_LIGHTDIR;
in highp vec4 xlv_LIGHTCOORD;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
#if defined (POINT_COOKIE)
uniform samplerCube _LightTexture0;
#elif !defined (DIRECTIONAL)
uniform sampler2D _LightTexture0;
#endif
#if defined (SPOT) || defined (POINT_COOKIE)
uniform sampler2D _LightTextureB0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
in highp vec4 xlv_SHADOWCOORD;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
in highp vec3 xlv_WORLDPOS;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#endif
#if defined (SHADOWS_CUBE)
uniform samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif (defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
#endif
highp float ShadowAttenuation ()
{
  highp float shadow = 1.0;
#if defined (SHADOWS_CUBE)
  highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, toLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (toLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#elif defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH)
  highp vec3 coord = xlv_SHADOWCOORD.xyz / xlv_SHADOWCOORD.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (xlv_WORLDPOS - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  return shadow;
}
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp float atten = 1.0;
#if defined (POINT)
  atten = texture (_LightTexture0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (SPOT)
  atten = float (xlv_LIGHTCOORD.z > 0.0) * texture (_LightTexture0, xlv_LIGHTCOORD.xy / xlv_LIGHTCOORD.w + 0.5).w
        * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (POINT_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xyz).w * texture (_LightTextureB0, vec2 (dot (xlv_LIGHTCOORD.xyz, xlv_LIGHTCOORD.xyz))).w;
#elif defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, xlv_LIGHTCOORD.xy).w;
#endif
  highp float ndotl = max (0.0, dot (normalize (xlv_NORMAL), normalize (xlv_LIGHTDIR)));
  _glesFragColor = vec4 (albedo.rgb * _LightColor0.rgb * (ndotl * atten * ShadowAttenuation ()), 0.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { "POINT" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "POINT" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" } SetTexture 0 [_MainTex] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SPOT" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D SetTexture 2 [_LightTextureB0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SPOT" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D SetTexture 2 [_LightTextureB0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "POINT_COOKIE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] CUBE SetTexture 2 [_LightTextureB0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "POINT_COOKIE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] CUBE SetTexture 2 [_LightTextureB0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D SetTexture 2 [_ShadowMapTexture] CUBE "!!GLES" }
				SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_CUBE" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightTexture0] 2D SetTexture 2 [_ShadowMapTexture] CUBE "!!GLES3" }
			}
		}
		Pass {
			Name "SHADOWCASTER"
			Tags { "LightMode" = "ShadowCaster" }
			Fog { Mode Off }
			ZWrite On ZTest LEqual Cull Off
			Program "vp" {
				SubProgram "gles " {
					Keywords { "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
"!!GLES
#define SHADOWS_DEPTH 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
#if defined (SHADOWS_CUBE)
uniform highp mat4 _Object2World;
varying highp vec3 xlv_TOLIGHT;
uniform highp vec4 _LightPositionRange;
#else
uniform highp vec4 orbel_LightShadowBias;
#endif
void main ()
{
  highp vec4 position = glstate_matrix_mvp * _glesVertex;
#if defined (SHADOWS_CUBE)
  xlv_TOLIGHT = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
#else
  // Pushed away from the light by the bias; for directional lights, casters behind the near
  // plane are flattened onto it.
  position.z += orbel_LightShadowBias.x;
  position.z = mix (position.z, max (position.z, -position.w), orbel_LightShadowBias.y);
#endif
  gl_Position = position;
}
#endif
#ifdef FRAGMENT
#if defined (SHADOWS_CUBE)
varying highp vec3 xlv_TOLIGHT;
uniform highp vec4 _LightPositionRange;
#endif
void main ()
{
#if defined (SHADOWS_CUBE)
  // The distance to the light in parts of its range, spread over the four channels.
  highp float d = min (length (xlv_TOLIGHT) * _LightPositionRange.w, 0.999);
  highp vec4 e = fract (vec4 (1.0, 255.0, 65025.0, 16581375.0) * d);
  gl_FragColor = e - e.yzww * vec4 (1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
#else
  gl_FragColor = vec4 (gl_FragCoord.z);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define SHADOWS_DEPTH 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
#if defined (SHADOWS_CUBE)
uniform highp mat4 _Object2World;
out highp vec3 xlv_TOLIGHT;
uniform highp vec4 _LightPositionRange;
#else
uniform highp vec4 orbel_LightShadowBias;
#endif
void main ()
{
  highp vec4 position = glstate_matrix_mvp * _glesVertex;
#if defined (SHADOWS_CUBE)
  xlv_TOLIGHT = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
#else
  // Pushed away from the light by the bias; for directional lights, casters behind the near
  // plane are flattened onto it.
  position.z += orbel_LightShadowBias.x;
  position.z = mix (position.z, max (position.z, -position.w), orbel_LightShadowBias.y);
#endif
  gl_Position = position;
}
#endif
#ifdef FRAGMENT
#if defined (SHADOWS_CUBE)
in highp vec3 xlv_TOLIGHT;
uniform highp vec4 _LightPositionRange;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
#if defined (SHADOWS_CUBE)
  // The distance to the light in parts of its range, spread over the four channels.
  highp float d = min (length (xlv_TOLIGHT) * _LightPositionRange.w, 0.999);
  highp vec4 e = fract (vec4 (1.0, 255.0, 65025.0, 16581375.0) * d);
  _glesFragColor = e - e.yzww * vec4 (1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
#else
  _glesFragColor = vec4 (gl_FragCoord.z);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SHADOWS_CUBE" }
					Bind "vertex" Vertex
"!!GLES
#define SHADOWS_CUBE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
#if defined (SHADOWS_CUBE)
uniform highp mat4 _Object2World;
varying highp vec3 xlv_TOLIGHT;
uniform highp vec4 _LightPositionRange;
#else
uniform highp vec4 orbel_LightShadowBias;
#endif
void main ()
{
  highp vec4 position = glstate_matrix_mvp * _glesVertex;
#if defined (SHADOWS_CUBE)
  xlv_TOLIGHT = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
#else
  // Pushed away from the light by the bias; for directional lights, casters behind the near
  // plane are flattened onto it.
  position.z += orbel_LightShadowBias.x;
  position.z = mix (position.z, max (position.z, -position.w), orbel_LightShadowBias.y);
#endif
  gl_Position = position;
}
#endif
#ifdef FRAGMENT
#if defined (SHADOWS_CUBE)
varying highp vec3 xlv_TOLIGHT;
uniform highp vec4 _LightPositionRange;
#endif
void main ()
{
#if defined (SHADOWS_CUBE)
  // The distance to the light in parts of its range, spread over the four channels.
  highp float d = min (length (xlv_TOLIGHT) * _LightPositionRange.w, 0.999);
  highp vec4 e = fract (vec4 (1.0, 255.0, 65025.0, 16581375.0) * d);
  gl_FragColor = e - e.yzww * vec4 (1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
#else
  gl_FragColor = vec4 (gl_FragCoord.z);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SHADOWS_CUBE" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define SHADOWS_CUBE 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
#if defined (SHADOWS_CUBE)
uniform highp mat4 _Object2World;
out highp vec3 xlv_TOLIGHT;
uniform highp vec4 _LightPositionRange;
#else
uniform highp vec4 orbel_LightShadowBias;
#endif
void main ()
{
  highp vec4 position = glstate_matrix_mvp * _glesVertex;
#if defined (SHADOWS_CUBE)
  xlv_TOLIGHT = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
#else
  // Pushed away from the light by the bias; for directional lights, casters behind the near
  // plane are flattened onto it.
  position.z += orbel_LightShadowBias.x;
  position.z = mix (position.z, max (position.z, -position.w), orbel_LightShadowBias.y);
#endif
  gl_Position = position;
}
#endif
#ifdef FRAGMENT
#if defined (SHADOWS_CUBE)
in highp vec3 xlv_TOLIGHT;
uniform highp vec4 _LightPositionRange;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
#if defined (SHADOWS_CUBE)
  // The distance to the light in parts of its range, spread over the four channels.
  highp float d = min (length (xlv_TOLIGHT) * _LightPositionRange.w, 0.999);
  highp vec4 e = fract (vec4 (1.0, 255.0, 65025.0, 16581375.0) * d);
  _glesFragColor = e - e.yzww * vec4 (1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
#else
  _glesFragColor = vec4 (gl_FragCoord.z);
#endif
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { "SHADOWS_DEPTH" } SetTexture 0 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SHADOWS_DEPTH" } SetTexture 0 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SHADOWS_CUBE" } SetTexture 0 [_ShadowMapTexture] CUBE "!!GLES" }
				SubProgram "gles3 " { Keywords { "SHADOWS_CUBE" } SetTexture 0 [_ShadowMapTexture] CUBE "!!GLES3" }
			}
		}
		// The light pre-pass: the surface's normal for the lighting pass, then the surface under
		// the light buffer's light, the spherical harmonics (ambient and light probes) added.
		Pass {
			Name "PREPASS"
			Tags { "LightMode" = "PrePassBase" }
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords {  }
					Bind "vertex" Vertex
					Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 xlv_NORMAL;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
}
#endif
#ifdef FRAGMENT
varying highp vec3 xlv_NORMAL;
void main ()
{
  // No specular power: the light leaves its specular term at 0.
  gl_FragData[0] = vec4 (normalize (xlv_NORMAL) * 0.5 + 0.5, 0.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords {  }
					Bind "vertex" Vertex
					Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 xlv_NORMAL;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_NORMAL = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
}
#endif
#ifdef FRAGMENT
in highp vec3 xlv_NORMAL;
out mediump vec4 _glesFragColor;
void main ()
{
  // No specular power: the light leaves its specular term at 0.
  _glesFragColor = vec4 (normalize (xlv_NORMAL) * 0.5 + 0.5, 0.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords {  } "!!GLES" }
				SubProgram "gles3 " { Keywords {  } "!!GLES3" }
			}
		}
		Pass {
			Name "PREPASS"
			Tags { "LightMode" = "PrePassFinal" }
			ZWrite Off
			Program "vp" {
				SubProgram "gles " {
					Keywords {  }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_SH;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_SH = sh;
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_SH;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp sampler2D _LightBuffer;
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec4 light = texture2D (_LightBuffer, xlv_SCREEN.xy / xlv_SCREEN.w);
#if !defined (HDR_LIGHT_PREPASS_ON)
  light = -log2 (max (light, vec4 (1.0 / 1024.0)));
#endif
  gl_FragData[0] = vec4 (albedo.rgb * (light.rgb + xlv_SH), albedo.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords {  }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_SH;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_SH = sh;
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_SH;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp sampler2D _LightBuffer;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec4 light = texture (_LightBuffer, xlv_SCREEN.xy / xlv_SCREEN.w);
#if !defined (HDR_LIGHT_PREPASS_ON)
  light = -log2 (max (light, vec4 (1.0 / 1024.0)));
#endif
  _glesFragColor = vec4 (albedo.rgb * (light.rgb + xlv_SH), albedo.a);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "HDR_LIGHT_PREPASS_ON" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
"!!GLES
#define HDR_LIGHT_PREPASS_ON 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_SH;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_SH = sh;
}
#endif
#ifdef FRAGMENT
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_SH;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp sampler2D _LightBuffer;
void main ()
{
  lowp vec4 albedo = texture2D (_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec4 light = texture2D (_LightBuffer, xlv_SCREEN.xy / xlv_SCREEN.w);
#if !defined (HDR_LIGHT_PREPASS_ON)
  light = -log2 (max (light, vec4 (1.0 / 1024.0)));
#endif
  gl_FragData[0] = vec4 (albedo.rgb * (light.rgb + xlv_SH), albedo.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "HDR_LIGHT_PREPASS_ON" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
					Vector 1 [_Color]
"!!GLES3
#version 300 es
#define HDR_LIGHT_PREPASS_ON 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out mediump vec2 xlv_TEXCOORD0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_SH;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 orbel_SHAr;
uniform highp vec4 orbel_SHAg;
uniform highp vec4 orbel_SHAb;
uniform highp vec4 orbel_SHBr;
uniform highp vec4 orbel_SHBg;
uniform highp vec4 orbel_SHBb;
uniform highp vec4 orbel_SHC;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  highp vec3 n = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec4 n4 = vec4 (n, 1.0);
  highp vec3 sh = vec3 (dot (orbel_SHAr, n4), dot (orbel_SHAg, n4), dot (orbel_SHAb, n4));
  highp vec4 nb = n.xyzz * n.yzzx;
  sh += vec3 (dot (orbel_SHBr, nb), dot (orbel_SHBg, nb), dot (orbel_SHBb, nb));
  sh += orbel_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_SH = sh;
}
#endif
#ifdef FRAGMENT
in mediump vec2 xlv_TEXCOORD0;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_SH;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp sampler2D _LightBuffer;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture (_MainTex, xlv_TEXCOORD0) * _Color;
  highp vec4 light = texture (_LightBuffer, xlv_SCREEN.xy / xlv_SCREEN.w);
#if !defined (HDR_LIGHT_PREPASS_ON)
  light = -log2 (max (light, vec4 (1.0 / 1024.0)));
#endif
  _glesFragColor = vec4 (albedo.rgb * (light.rgb + xlv_SH), albedo.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords {  } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightBuffer] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords {  } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightBuffer] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "HDR_LIGHT_PREPASS_ON" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightBuffer] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "HDR_LIGHT_PREPASS_ON" } SetTexture 0 [_MainTex] 2D SetTexture 1 [_LightBuffer] 2D "!!GLES3" }
			}
		}
	}
	// Vertex lighting by the fixed-function path.
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		LOD 100
		Pass {
			Tags { "LightMode" = "Vertex" }
			Material { Diffuse [_Color] Ambient [_Color] }
			Lighting On
			SetTexture [_MainTex] { Combine texture * primary DOUBLE, texture * primary }
		}
	}
	Fallback "Unlit/Texture"
}
